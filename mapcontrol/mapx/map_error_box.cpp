/*
 * Reports map errors, either in a message box or, when an environment variable names a log file,
 * as one UTF-8 line appended to it. ShowStoppedException rethrows the exception in flight to find
 * its text.
 */
#include "mapcontrol/mapx/map_error_box.h"

#include "mapcontrol/mapx/mapx_object.h"
#include "platform/com/stopped_exception.h"

#include <cstdio>
#include <string>

namespace quillon {
namespace {

bool LogInstead(const wchar_t* text)
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"KESTRIN_MAP_ERROR_LOG", path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return false;
    // The length -1 makes both sizes include the terminator. That last byte is then overwritten by
    // the newline, and a failed conversion leaves just "\n".
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string line(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &line[0], size, nullptr, nullptr);
    line.back() = '\n';
    // A file that cannot be opened still returns true, so no box appears either.
    if (FILE* file = _wfopen(path, L"ab")) {
        std::fwrite(line.data(), 1, line.size(), file);
        std::fclose(file);
    }
    return true;
}

} // namespace

void ShowMapErrorBox(HWND owner, const wchar_t* text)
{
    if (!LogInstead(text))
        MessageBoxW(owner, text, nullptr, MB_OK | MB_ICONEXCLAMATION);
}

void ShowStoppedException(HWND window, const wchar_t*)
{
    std::wstring text;
    try {
        throw;
    } catch (const MapxError& error) {
        text = error.Description();
    } catch (...) {
        text = com::StoppedExceptionText();
    }
    ShowMapErrorBox(window, text.c_str());
}

} // namespace quillon
