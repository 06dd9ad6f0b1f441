#include "mapcontrol/map_texts.h"

#include "mapcontrol/model/language_text.h"
#include "platform/ui/resources.h"

#include <windows.h>

#include <mutex>

namespace quillon {
namespace {

std::wstring ReadStringSection(const std::wstring& file, const std::wstring& key)
{
    wchar_t value[kLanguageTextLength + 1] = {};
    GetPrivateProfileStringW(L"String", key.c_str(), L"", value, kLanguageTextLength + 1, file.c_str());
    return value;
}

} // namespace

std::wstring ModuleFolder()
{
    wchar_t path[MAX_PATH] = {};
    if (!GetModuleFileNameW(ui::ResourceModule(), path, MAX_PATH))
        return {};
    wchar_t long_path[MAX_PATH] = {};
    std::wstring folder = GetLongPathNameW(path, long_path, MAX_PATH) ? long_path : path;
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
