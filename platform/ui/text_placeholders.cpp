/*
 * Scans the text once and copies it, replacing each directive with the next value.
 */
#include "platform/ui/text_placeholders.h"

#include <cwctype>

namespace ui {
namespace {

// Flags, width, precision and size letters between '%' and the conversion.
bool IsDirectiveInside(wchar_t c)
{
    return std::iswdigit(static_cast<wint_t>(c)) || c == L'.' || c == L'-' || c == L'+' || c == L' ' ||
           c == L'#' || c == L'l' || c == L'h';
}

} // namespace

std::wstring FillPlaceholders(std::wstring_view text, std::initializer_list<std::wstring_view> values)
{
    std::wstring out;
    const std::wstring_view* next = values.begin();
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A '%' that is the last character is copied as it stands.
        if (text[i] != L'%' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        if (text[i + 1] == L'%') {
            out += L'%';
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < text.size() && IsDirectiveInside(text[end]))
            ++end;
        // When the values run out, or a directive reaches the end of the text with no conversion
        // letter, the directive is copied unchanged: "%5" at the end stays "%5".
        if (next == values.end() || end == text.size()) {
            out.append(text.substr(i, end - i));
            i = end - 1;
            continue;
        }
        // The conversion letter is not checked and is simply skipped: "%5.2f" with the value "x"
        // gives "x".
        out.append(*next++);
        i = end;
    }
    return out;
}

} // namespace ui
