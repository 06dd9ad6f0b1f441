// Builds without Windows take the ANSI code page as ASCII.
#include "app/core/ansi_text.h"

namespace kestrin {

ui::WideString AnsiToWide(const char* text, std::size_t length)
{
    std::wstring out(length, L'?');
    for (std::size_t i = 0; i < length; ++i)
        if (static_cast<unsigned char>(text[i]) < 0x80)
            out[i] = static_cast<wchar_t>(text[i]);
    return ui::WideString(std::move(out));
}

std::string WideToAnsi(const wchar_t* text)
{
    std::string out;
    for (const wchar_t* p = text; *p; ++p)
        out += *p >= 0 && *p < 0x80 ? static_cast<char>(*p) : '?';
    return out;
}

} // namespace kestrin
