#include "app/core/language.h"

#include <atomic>

namespace kestrin {

namespace {
// Read by every thread that looks up a text.
std::atomic<int> g_language{kLanguageChinese};
} // namespace

void SetCurrentLanguage(int language)
{
    g_language.store(language);
}

int CurrentLanguage()
{
    return g_language.load();
}

const wchar_t* LanguageFileName(int language)
{
    switch (language) {
    case kLanguageChinese:
        return L"Lang_CN.ini";
    case kLanguageEnglish:
        return L"Lang_EN.ini";
    default:
        return nullptr;
    }
}

} // namespace kestrin
