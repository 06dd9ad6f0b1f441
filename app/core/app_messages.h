// The main program's private window messages (WM_USER + 106 .. + 137; ids
// not listed are not messages) and the main window's timers.
#pragma once

namespace kestrin {

enum AppMessage : unsigned
{
    WM_UPDATE_NEW_VERSION = 0x46A,    // sent; wParam: the newer version's UpdateInfo
    WM_UPDATE_DOWNLOADED = 0x46B,
    WM_UPDATE_DOWNLOAD_FAILED = 0x46C, // sent
    WM_THUMBNAIL_READY = 0x46D,       // wParam: the strip's run; lParam: picture index
    WM_CHECK_VERSION = 0x46E,         // sent
    WM_PROGRESS_SETPOS = 0x46F,       // wParam: bytes downloaded
    WM_FILE_INDEX_READY = 0x471,      // wParam: port; lParam: the file's run when built, else 0
    WM_PREVIEW_GPS_DATA = 0x472,      // lParam: heap copy of a GPS record
    WM_MAP_CONFIG_CHANGED = 0x473,    // wParam: 1 map file, 2 map type, 3 track display
    WM_PLAYING_FILE = 0x475,          // lParam: heap block
    WM_VIDEO_TIME = 0x476,            // wParam: port; lParam: heap copy of a video info record
    WM_UPDATE_CANCEL = 0x478,         // sent
    WM_LAYOUT_CHANGED = 0x479,
    WM_SLICEUP_STATUS = 0x47A,        // wParam: 0 building, 1 done, 3 failed, 4 decoding; lParam: run
    WM_LIST_ADD_ROW = 0x47B,          // sent; wParam: row; lParam: first-column text
    WM_LIST_SET_PROGRESS = 0x47C,     // wParam: MAKELONG(row, column); lParam: MAKELONG(value, run)
    WM_LIST_CLEAR = 0x47D,            // sent
    WM_DEVICE_STATE = 0x47E,          // wParam: 1 disk unreachable, 2 release it, 3 found again
    WM_SEARCH_DONE = 0x481,           // wParam: records found or -1; lParam: 1 vehicle disk
    WM_MAP_CLEAR_POINTS = 0x482,
    WM_MAP_ADD_POINT = 0x483,         // lParam: heap block
    WM_MAP_DELETE_ALL_POINTS = 0x484,
    WM_MAP_DELETE_ALL_TRAILS = 0x485,
    WM_MAP_QUIT = 0x486,
    WM_TRANSFER_DONE = 0x487,         // wParam: the run; lParam: MAKELPARAM(TransferKind, 1 every item failed)
    WM_UPDATE_RESULT = 0x488,         // wParam: result code 0..5
    WM_CLOSE_INFO_BOX = 0x489,        // sent
};

enum TransferKind : int
{
    kTransferDownload = 0,
    kTransferCut = 1,
};

// The skinned slider's message: its hosts store this id where sliders read it.
constexpr unsigned kSliderPosChangedMessage = 0x470;

// Timers of the main window (no callback; WM_TIMER).
enum AppTimer : unsigned
{
    IDT_PLAY_PROGRESS = 1129,   // 500 ms, periodic
    IDT_GPS_PREVIEW = 1140,     // 500 ms, one shot
    IDT_SLICEUP_TIMEOUT = 1143, // 15,000 ms
};

constexpr unsigned kPlayProgressPeriodMs = 500;
constexpr unsigned kGpsPreviewDelayMs = 500;
constexpr unsigned kSliceUpTimeoutMs = 15000;

} // namespace kestrin
