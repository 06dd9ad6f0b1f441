#include "app/controls/skin_slider.h"

#include <string>

namespace kestrin {

// Old systems have no IDC_HAND; their help program carries the hand as
// cursor resource 106.
HCURSOR LoadHandCursor()
{
    if (HCURSOR hand = LoadCursor(nullptr, IDC_HAND))
        return hand;
    wchar_t folder[MAX_PATH];
    const UINT length = GetWindowsDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    const std::wstring path = std::wstring(folder) + L"\\winhlp32.exe";
    HMODULE help = LoadLibraryW(path.c_str());
    if (!help)
        return nullptr;
    HCURSOR copy = nullptr;
    if (HCURSOR hand = LoadCursorW(help, MAKEINTRESOURCEW(106)))
        copy = CopyCursor(hand);
    FreeLibrary(help);
    return copy;
}

} // namespace kestrin
