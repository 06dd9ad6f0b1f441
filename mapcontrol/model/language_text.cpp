#include "mapcontrol/model/language_text.h"

#include <cstdio>
#include <cwctype>

namespace quillon {

std::wstring LanguageTexts::Get(std::wstring_view key, std::wstring_view file)
{
    if (!remembered_) {
        remembered_ = true;
        file_.assign(file);
        return {};
    }
    std::wstring value = reader_(file_, std::wstring(key));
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
    std::wstring out;
    bool filled = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'%' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        if (text[i + 1] == L'%') {
            out += L'%';
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < text.size() &&
               (std::iswdigit(static_cast<wint_t>(text[end])) || text[end] == L'.' || text[end] == L'-' ||
                text[end] == L'+' || text[end] == L' ' || text[end] == L'l' || text[end] == L'h'))
            ++end;
        if (filled || end == text.size()) {
            out.append(text.substr(i, end - i));
            i = end - 1;
            continue;
        }
        out.append(value);
        filled = true;
        i = end;
    }
    return out;
}

std::wstring OneDecimal(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", value);
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

} // namespace quillon
