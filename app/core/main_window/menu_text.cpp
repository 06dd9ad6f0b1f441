/*
 * Turns a language file's backslash-t into a real tab, and splits an item's text into label and
 * accelerator.
 */
#include "app/core/main_window/menu_text.h"

#include <string>

namespace kestrin {

ui::WideString ExpandTabEscapes(const ui::WideString& text)
{
    ui::WideString expanded = text;
    expanded.Replace(L"\\t", L"\t");
    return expanded;
}

MenuItemText SplitMenuItemText(const ui::WideString& text)
{
    const std::wstring& s = text.str();
    const auto first = s.find(L'\t');
    if (first == std::wstring::npos)
        return {text, ui::WideString()};
    // "Open<tab>X<tab>Ctrl+O" gives "Open" and "Ctrl+O"; text between the first and last tab is
    // dropped.
    return {ui::WideString(s.substr(0, first)), ui::WideString(s.substr(s.rfind(L'\t') + 1))};
}

} // namespace kestrin
