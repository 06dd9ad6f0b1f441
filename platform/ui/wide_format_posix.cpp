// The C library reads %s in a wide format as narrow text: the Windows
// convention is turned into its own spelling first.
#include "platform/ui/wide_string.h"

#include <cwchar>
#include <vector>

namespace ui {
namespace {

std::wstring PosixSpelling(const wchar_t* format)
{
    std::wstring out;
    for (const wchar_t* p = format; *p; ++p) {
        out += *p;
        if (*p != L'%')
            continue;
        if (p[1] == L'%') {
            out += *++p;
            continue;
        }
        // Flags, width, precision; then the length and the conversion.
        while (p[1] && std::wcschr(L"-+ #0123456789.*", p[1]))
            out += *++p;
        bool narrow = false, wide = false;
        if (p[1] == L'h' && (p[2] == L's' || p[2] == L'c')) {
            narrow = true;
            ++p;
        } else if (p[1] == L'l' && (p[2] == L's' || p[2] == L'c')) {
            wide = true;
            ++p;
        }
        const wchar_t conversion = p[1];
        if (conversion == L's' || conversion == L'c') {
            if (!narrow || wide)
                out += L'l';
            out += *++p;
        } else if (conversion == L'S' || conversion == L'C') {
            out += static_cast<wchar_t>(conversion == L'S' ? L's' : L'c');
            ++p;
        }
    }
    return out;
}

} // namespace

std::wstring FormatWideV(const wchar_t* format, std::va_list args)
{
    const std::wstring spelled = PosixSpelling(format);
    std::vector<wchar_t> buffer(256);
    for (;;) {
        std::va_list attempt;
        va_copy(attempt, args);
        const int length = std::vswprintf(buffer.data(), buffer.size(), spelled.c_str(), attempt);
        va_end(attempt);
        if (length >= 0)
            return std::wstring(buffer.data(), static_cast<std::size_t>(length));
        if (buffer.size() >= (1u << 24))
            return {};
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace ui
