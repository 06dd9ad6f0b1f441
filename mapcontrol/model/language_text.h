// The map control's language texts: looked up by their English wording in
// section "String" of "MapInfoLanguage\<language>.ini" beside the control.
// The first file given is kept for the module's life; texts with a
// placeholder are filled by replacing it, never used as a format.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quillon {

// What the system's profile reader gives in its 300-character buffer.
constexpr std::size_t kLanguageTextLength = 299;

// The value of a key in section "String" of a file, empty when missing.
using StringSectionReader = std::function<std::wstring(const std::wstring& file, const std::wstring& key)>;

class LanguageTexts
{
  public:
    explicit LanguageTexts(StringSectionReader reader) : reader_(std::move(reader)) {}

    // Until a file is remembered, remembers the given one and gives an
    // empty text; without a file it gives the key and remembers nothing.
    // Then: the key's value cut to 299 characters, or the key itself when
    // the value is empty.
    std::wstring Get(std::wstring_view key, std::wstring_view file);

  private:
    StringSectionReader reader_;
    bool remembered_ = false;
    std::wstring file_;
};

// "<folder>MapInfoLanguage\<language in lower case>.ini"; the folder ends
// in a backslash.
std::wstring LanguageFilePath(std::wstring_view module_folder, std::wstring_view language);

// The text with its first printf-style placeholder replaced by value; "%%"
// stands for one percent sign. Without a placeholder the text is unchanged.
std::wstring FillPlaceholder(std::wstring_view text, std::wstring_view value);
// A number as "%.1f" would show it.
std::wstring OneDecimal(double value);

} // namespace quillon
