/*
 * Loads the control's texts from a language file's VideoWindow section and fills a text's first %d
 * with a number.
 */
#include "platform/casement/grid_texts.h"

#include <windows.h>

#include <cwchar>

namespace casement {
namespace {

void Read(const wchar_t* path, const wchar_t* key, std::wstring* text)
{
    wchar_t value[256];
    // The current text serves as the default, so a key the file lacks keeps its value; longer
    // values are cut at 255 characters.
    GetPrivateProfileStringW(L"VideoWindow", key, text->c_str(), value, 256, path);
    *text = value;
}

} // namespace

bool GridTexts::Load(const wchar_t* path)
{
    if (!path || GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES)
        return false;
    Read(path, L"PaneTitle", &pane_title);
    Read(path, L"LayoutItem", &layout_item);
    Read(path, L"FullScreen", &full_screen);
    Read(path, L"ResetZoom", &reset_zoom);
    return true;
}

std::wstring FormatNumber(const std::wstring& format, int number)
{
    const std::size_t at = format.find(L"%d");
    if (at == std::wstring::npos)
        return format;
    // Only the first %d is replaced, so "Window %d" with 3 gives "Window 3".
    return format.substr(0, at) + std::to_wstring(number) + format.substr(at + 2);
}

} // namespace casement
