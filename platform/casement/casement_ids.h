// Identities of the video-window control: its class, type library and
// interfaces, the dispatch ids of its members and the ids of its events.
#pragma once

#include <windows.h>
#include <oaidl.h>

namespace casement {

constexpr CLSID kClassId = {0x56405723, 0x8E20, 0x404C, {0xB2, 0xDA, 0x3C, 0xFE, 0x65, 0xD9, 0xD1, 0xA3}};
constexpr GUID kLibraryId = {0xB096913E, 0xA005, 0x4F6E, {0xB6, 0xDF, 0xF8, 0xD3, 0xF6, 0x95, 0x8D, 0xE5}};
constexpr IID kDispatchIid = {0x2A88B897, 0x2C60, 0x46B2, {0xA2, 0xB4, 0x8D, 0x49, 0x35, 0x55, 0x7A, 0xD0}};
constexpr IID kEventsIid = {0x46C4D31E, 0xAA22, 0x44A0, {0xA8, 0xAF, 0xDF, 0x8D, 0x01, 0x7F, 0x99, 0x64}};
constexpr const wchar_t* kProgId = L"Casement.VideoWindow.1";

// Members of the dispatch interface.
enum Dispid : DISPID
{
    kBackColor = 1,
    kSetWindowCount = 10,
    kSetPaneButton = 14,
    kGetPaneButton = 15,
    kSetSinglePane = 16,
    kGetDisplayState = 17,
    kGetSelectedPane = 18,
    kGetPaneWindow = 20,
    kSetPaneIdle = 21,
    kSetLanguageFile = 26,
    kSetOption = 27,
    kSetZoomMode = 28,
    kRefreshPane = 30,
    kInitialise = 33,
    kSetFrameWidth = 34,
};

// Events of the source interface.
enum EventId : DISPID
{
    kZoomReset = 1,
    kPaneButton = 2,
    kWindowCountChanged = 3,
    kZoomRect = 6,
    kFullScreen = 8,
    kClick = -600,
    kDblClick = -601,
};

// Pane buttons.
enum PaneButton : long
{
    kSoundButton = 1,
    kSnapshotButton = 2,
    kZoomButton = 5,
    kCloseButton = 7,
};

// Display states of kGetDisplayState.
enum DisplayState : short
{
    kGridDisplay = 0,
    kSinglePaneDisplay = 1,
};

// Commands of the control's context menu (also taken as WM_COMMAND).
enum MenuCommand : UINT
{
    kLayoutCommand = 1000, // + pane count
    kFullScreenCommand = 1100,
    kResetZoomCommand = 1101,
};

} // namespace casement
