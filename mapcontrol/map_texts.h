// The control's language texts from "MapInfoLanguage\<language>.ini" beside
// its module, and the module's folder itself.
#pragma once

#include <string>

namespace quillon {

// The folder of the module whose resources the control uses (its own
// file once it runs), as a long path ending in a backslash.
std::wstring ModuleFolder();
// Until a file is given, the key; the first file given is remembered (the
// call gives "") and then the key's text in section "String" of that file,
// or the key when it has none. Any thread.
std::wstring GetLanguageText(const std::wstring& key, const std::wstring& file = std::wstring());

} // namespace quillon
