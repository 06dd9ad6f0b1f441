/*
 * Converts between the ANSI code page and UTF-16 with the Windows conversion calls. Each call runs
 * twice: first to measure the output, then to fill a buffer of that size.
 */
#include "app/core/ansi_text.h"

#include <windows.h>

#include <vector>

namespace kestrin {

ui::WideString AnsiToWide(const char* text, std::size_t length)
{
    const int bytes = static_cast<int>(length);
    const int wide = bytes > 0 ? MultiByteToWideChar(CP_ACP, 0, text, bytes, nullptr, 0) : 0;
    if (wide <= 0)
        return ui::WideString();
    std::wstring out(static_cast<std::size_t>(wide), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, bytes, &out[0], wide);
    return ui::WideString(std::move(out));
}

std::string WideToAnsi(const wchar_t* text)
{
    const int length = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return std::string();
    std::vector<char> out(static_cast<std::size_t>(length));
    WideCharToMultiByte(CP_ACP, 0, text, -1, out.data(), length, nullptr, nullptr);
    // The measured length counts the terminating zero, so the string is built only up to it.
    return std::string(out.data());
}

} // namespace kestrin
