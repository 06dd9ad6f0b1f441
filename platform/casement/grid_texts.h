// The control's own texts, from section "VideoWindow" of the language file
// the host names; English defaults where the file has no entry.
#pragma once

#include <string>

namespace casement {

struct GridTexts
{
    std::wstring pane_title = L"Window %d";  // %d: pane number from 1
    std::wstring layout_item = L"%d panes";  // %d: pane count
    std::wstring full_screen = L"Full screen";
    std::wstring reset_zoom = L"Whole picture";

    // False when the file does not exist; the texts stay as they were.
    bool Load(const wchar_t* path);
};

// A text with its one %d filled in.
std::wstring FormatNumber(const std::wstring& format, int number);

} // namespace casement
