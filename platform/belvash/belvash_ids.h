// Identities of the web-map control: its class, type library and
// interfaces, the dispatch ids of its members and the ids of its events.
#pragma once

#include <oaidl.h>
#include <windows.h>

namespace belvash {

constexpr CLSID kClassId = {0xB24A697C, 0x9855, 0x42A3, {0xA5, 0xEA, 0x87, 0xF2, 0x0C, 0xEC, 0x02, 0xCD}};
constexpr GUID kLibraryId = {0x8578E165, 0x1C26, 0x4EC5, {0x97, 0xC6, 0xE6, 0xFD, 0xE8, 0xB4, 0x39, 0x75}};
constexpr IID kDispatchIid = {0xADFF4F4E, 0x722C, 0x40AB, {0xB9, 0x75, 0x93, 0xEB, 0xDE, 0xF2, 0x24, 0xB5}};
constexpr IID kEventsIid = {0xE3816062, 0x77C6, 0x45CD, {0xAE, 0x53, 0xD0, 0xB3, 0xAE, 0xF0, 0xF2, 0x0A}};
constexpr const wchar_t* kProgId = L"Belvash.WebMap.1";

enum Dispid : DISPID {
    kGMSethtmlfilepath = 1,
    kGMDrawpoint = 9,
    kGMDeleteallpoints = 11,
    kGMDeletealltrail = 16,
    kGMSetmapcenter = 24,
    kGMSetmapzoom = 25,
    kGMGetmapcurrentrange = 26,
    kGMErrorToCorrect = 63,
    kGMDrawlineEx = 68,
};

enum EventId : DISPID {
    kOnGMHtmlinitfinished = 1,
    kOnGMHtmlError = 16,
};

// Test hook: WM_COPYDATA with this dwData and a UTF-16 text (no terminator
// needed) fires OnGMHtmlError with that text, line "0" and first 1, as a
// page's script error would.
constexpr ULONG_PTR kFireScriptError = 0x42560016;

} // namespace belvash
