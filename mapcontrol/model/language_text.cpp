/*
 * Looks up the control's language texts through the injected section reader and builds the
 * language file's path. It also fills one placeholder and formats numbers to one decimal.
 */
#include "mapcontrol/model/language_text.h"

#include "platform/ui/text_placeholders.h"

#include <cstdio>
#include <cwctype>

namespace quillon {

std::wstring LanguageTexts::Get(std::wstring_view key, std::wstring_view file)
{
    if (!remembered_) {
        if (file.empty())
            return std::wstring(key);
        remembered_ = true;
        file_.assign(file);
        // Once remembered, the file passed to any later call is ignored.
        return {};
    }
    std::wstring value = reader_(file_, std::wstring(key));
    // Matches what a 300-character profile buffer can return.
    if (value.size() > kLanguageTextLength)
        value.resize(kLanguageTextLength);
    return value.empty() ? std::wstring(key) : value;
}

std::wstring LanguageFilePath(std::wstring_view module_folder, std::wstring_view language)
{
    std::wstring path(module_folder);
    path += L"MapInfoLanguage\\";
    for (wchar_t c : language)
        path += static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return path + L".ini";
}

std::wstring FillPlaceholder(std::wstring_view text, std::wstring_view value)
{
    return ui::FillPlaceholders(text, {value});
}

std::wstring OneDecimal(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", value);
    // The "%.1f" output is narrow characters, widened one by one; for example, 2.46 becomes "2.5".
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

} // namespace quillon
