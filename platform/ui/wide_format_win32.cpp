// The C runtime of Windows reads %s in a wide format as wide text already.
#include "platform/ui/wide_string.h"

#include <cstdio>
#include <cwchar>

namespace ui {

std::wstring FormatWideV(const wchar_t* format, std::va_list args)
{
    std::va_list measure;
    va_copy(measure, args);
    const int length = _vscwprintf(format, measure);
    va_end(measure);
    if (length < 0)
        return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    _vsnwprintf(&text[0], text.size(), format, args);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

} // namespace ui
