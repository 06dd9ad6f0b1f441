// The language of the user interface and the file that holds its texts.
// The application object sets the language once it has read it; until then
// the texts are the Chinese ones, the program's default.
#pragma once

namespace kestrin {

enum : int
{
    kLanguageChinese = 0,
    kLanguageEnglish = 1,
};

void SetCurrentLanguage(int language);
int CurrentLanguage();

// "Lang_CN.ini" or "Lang_EN.ini"; null for any other value, which has no
// language file (every lookup then gives its default).
const wchar_t* LanguageFileName(int language);

} // namespace kestrin
