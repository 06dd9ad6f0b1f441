/*
 * Parses one condition into a field name, an operator and a literal, and tests a value against it,
 * ignoring case. ParseSearchCondition walks the text with one shared position that the helpers
 * below advance: skip spaces, read the field, take "=" or the word "like", then read a quoted
 * literal. MatchesCondition uses the parsed record only, comparing whole text for "=" and running
 * a '%' wildcard match for "like".
 */
#include "platform/mapx/search_condition.h"

#include <cwctype>

namespace mapx {
namespace {

// Moves *at past any whitespace and stops at the end of the text.
void SkipSpaces(const std::wstring& text, std::size_t* at)
{
    while (*at < text.size() && std::iswspace(text[*at]))
        ++*at;
}

// Only the text is lowered, so word must be given in lowercase; the word must also be followed by
// whitespace, so "likeX" or a "like" that ends the text fails.
bool StartsWithWord(const std::wstring& text, std::size_t at, const wchar_t* word)
{
    std::size_t i = 0;
    for (; word[i]; ++i)
        if (at + i >= text.size() || std::towlower(text[at + i]) != static_cast<wint_t>(word[i]))
            return false;
    return at + i < text.size() && std::iswspace(text[at + i]);
}

// A quoted literal with doubled quotes; *at ends after the closing quote.
bool ReadLiteral(const std::wstring& text, std::size_t* at, std::wstring* literal)
{
    // *at must sit on the opening quote; with no closing quote the result is false, though literal
    // may already hold characters.
    if (*at >= text.size() || text[*at] != L'"')
        return false;
    for (std::size_t i = *at + 1; i < text.size(); ++i) {
        if (text[i] != L'"') {
            literal->push_back(text[i]);
            continue;
        }
        // A doubled quote gives one quote in the literal, so "a""b" reads as a"b.
        if (i + 1 < text.size() && text[i + 1] == L'"') {
            literal->push_back(L'"');
            ++i;
            continue;
        }
        *at = i + 1;
        return true;
    }
    return false;
}

bool SameLetters(wchar_t a, wchar_t b)
{
    return std::towlower(a) == std::towlower(b);
}

// Greedy match with one point to come back to: linear in practice and at
// most pattern x value steps, whatever the number of '%'.
bool MatchLike(const std::wstring& pattern, const std::wstring& value)
{
    // star holds the position of the last '%' seen, and resume holds the value position that '%'
    // has consumed up to.
    std::size_t p = 0, v = 0;
    std::size_t star = std::wstring::npos, resume = 0;
    while (v < value.size()) {
        if (p < pattern.size() && pattern[p] == L'%') {
            star = p++;
            resume = v;
        } else if (p < pattern.size() && SameLetters(pattern[p], value[v])) {
            ++p;
            ++v;
        } else if (star != std::wstring::npos) {
            // On a mismatch after a '%', that '%' takes one more value character and the pattern
            // after it is tried again. For "%ab" against "aab", the first try stalls at the second
            // 'a', then the retry from value position 1 matches "ab".
            p = star + 1;
            v = ++resume;
        } else {
            return false;
        }
    }
    // Trailing '%' signs match the empty rest, so "ab%" matches "ab".
    while (p < pattern.size() && pattern[p] == L'%')
        ++p;
    return p == pattern.size();
}

} // namespace

// The field is every character up to whitespace or '=', so both "name=" and "name =" work.
bool ParseSearchCondition(const std::wstring& text, SearchCondition* condition)
{
    *condition = SearchCondition{};
    std::size_t at = 0;
    SkipSpaces(text, &at);
    while (at < text.size() && !std::iswspace(text[at]) && text[at] != L'=')
        condition->field.push_back(text[at++]);
    if (condition->field.empty())
        return false;
    SkipSpaces(text, &at);
    if (at < text.size() && text[at] == L'=') {
        ++at;
    } else if (StartsWithWord(text, at, L"like")) {
        condition->like = true;
        // Skips the four letters of "like"; StartsWithWord has already checked that whitespace
        // follows them.
        at += 4;
    } else {
        return false;
    }
    SkipSpaces(text, &at);
    if (!ReadLiteral(text, &at, &condition->literal))
        return false;
    SkipSpaces(text, &at);
    // Any text after the closing quote makes the condition invalid.
    return at == text.size();
}

bool MatchesCondition(const SearchCondition& condition, const std::wstring& value)
{
    if (condition.like)
        return MatchLike(condition.literal, value);
    // "=" allows no wildcards: the lengths must match and every letter must match, ignoring case.
    if (condition.literal.size() != value.size())
        return false;
    for (std::size_t i = 0; i < value.size(); ++i)
        if (!SameLetters(condition.literal[i], value[i]))
            return false;
    return true;
}

} // namespace mapx
