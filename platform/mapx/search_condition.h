// The search conditions of the stand-in's layers, in MapX's syntax:
//   <field> like "<pattern>"   (% matches any run of characters)
//   <field> = "<text>"
// A double quote inside a string literal is written twice. Comparisons
// ignore case, as MapX's do.
#pragma once

#include <string>

namespace mapx {

struct SearchCondition
{
    std::wstring field;
    bool like = false;
    std::wstring literal;
};

// False when the text is no condition of this form.
bool ParseSearchCondition(const std::wstring& text, SearchCondition* condition);
bool MatchesCondition(const SearchCondition& condition, const std::wstring& value);

} // namespace mapx
