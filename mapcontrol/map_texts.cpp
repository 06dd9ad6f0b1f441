#include "mapcontrol/map_texts.h"

#include "mapcontrol/model/language_text.h"
#include "platform/ui/resources.h"

#include <windows.h>

#include <mutex>

namespace quillon {
namespace {

// The profile functions take no name of MAX_PATH or more: a file deeper
// than that is read by its short name.
std::wstring ProfileName(const std::wstring& file)
{
    if (file.size() < MAX_PATH)
        return file;
    const DWORD size = GetShortPathNameW(file.c_str(), nullptr, 0);
    if (size == 0)
        return file;
    std::wstring short_name(size, L'\0');
    const DWORD length = GetShortPathNameW(file.c_str(), &short_name[0], size);
    return length > 0 && length < size ? short_name.substr(0, length) : file;
}

std::wstring ReadStringSection(const std::wstring& file, const std::wstring& key)
{
    wchar_t value[kLanguageTextLength + 1] = {};
    GetPrivateProfileStringW(L"String", key.c_str(), L"", value, kLanguageTextLength + 1,
                             ProfileName(file).c_str());
    return value;
}

} // namespace

std::wstring ModuleFolder()
{
    // The module may lie deeper than MAX_PATH: the buffer grows until the
    // whole name fits.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(ui::ResourceModule(), &path[0], static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    std::wstring long_path(path.size() + 1, L'\0');
    DWORD length = GetLongPathNameW(path.c_str(), &long_path[0], static_cast<DWORD>(long_path.size()));
    // Too small a buffer answers the size it needs, terminator included.
    if (length >= long_path.size()) {
        long_path.resize(length);
        length = GetLongPathNameW(path.c_str(), &long_path[0], static_cast<DWORD>(long_path.size()));
    }
    std::wstring folder = length > 0 && length < long_path.size() ? long_path.substr(0, length) : path;
    folder.resize(folder.rfind(L'\\') + 1);
    return folder;
}

std::wstring GetLanguageText(const std::wstring& key, const std::wstring& file)
{
    // Controls of this module may live on several threads of the host.
    static std::mutex lock;
    static LanguageTexts texts(&ReadStringSection);
    const std::lock_guard<std::mutex> guard(lock);
    return texts.Get(key, file);
}

} // namespace quillon
