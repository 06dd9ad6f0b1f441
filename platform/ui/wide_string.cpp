/*
 * Out-of-line members of WideString. Formatting goes through FormatWideV. The substring and search
 * members clamp or reject positions that are out of range and never throw, so a wrong index or
 * count gives a shorter or empty result.
 */
#include "platform/ui/wide_string.h"

#include <algorithm>
#include <cwchar>

namespace ui {

void WideString::Format(const wchar_t* format, ...)
{
    std::va_list args;
    va_start(args, format);
    // The text is replaced, and it becomes empty when the format is malformed.
    text_ = FormatWideV(format, args);
    va_end(args);
}

void WideString::AppendFormat(const wchar_t* format, ...)
{
    std::va_list args;
    va_start(args, format);
    text_ += FormatWideV(format, args);
    va_end(args);
}

WideString WideString::Left(int count) const
{
    return Mid(0, count);
}

WideString WideString::Mid(int first, int count) const
{
    const int length = GetLength();
    // For "abcdef".Mid(4, 5): first stays 4, and count 5 is more than the 2 left, so it becomes 2
    // and gives "ef". Mid(-3) starts at 0.
    first = std::clamp(first, 0, length);
    if (count < 0 || count > length - first)
        count = length - first;
    return WideString(text_.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
}

WideString WideString::Right(int count) const
{
    // Right(10) on "abc" is clamped to 3 and gives the whole text.
    count = std::clamp(count, 0, GetLength());
    return Mid(GetLength() - count, count);
}

int WideString::Find(const wchar_t* part, int start) const
{
    // A start equal to the length is allowed, where only an empty part can be found.
    if (start < 0 || start > GetLength())
        return -1;
    const std::size_t at = text_.find(part, static_cast<std::size_t>(start));
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int WideString::Find(wchar_t c, int start) const
{
    const wchar_t part[2] = {c, 0};
    return Find(part, start);
}

int WideString::ReverseFind(wchar_t c) const
{
    const std::size_t at = text_.rfind(c);
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int WideString::Replace(const wchar_t* old_part, const wchar_t* new_part)
{
    const std::size_t old_length = std::wcslen(old_part);
    // An empty old part would match at every position, so nothing is replaced.
    if (old_length == 0)
        return 0;
    const std::size_t new_length = std::wcslen(new_part);
    int count = 0;
    // Each search resumes after the inserted text, so a new part that contains the old one is not
    // replaced again: "a" to "aa" in "aa" gives "aaaa" and returns 2.
    for (std::size_t at = text_.find(old_part); at != std::wstring::npos;
         at = text_.find(old_part, at + new_length)) {
        text_.replace(at, old_length, new_part);
        ++count;
    }
    return count;
}

WideString& WideString::Trim()
{
    const wchar_t* const kBlank = L" \t\r\n";
    const std::size_t first = text_.find_first_not_of(kBlank);
    // An empty or all-blank text becomes empty.
    if (first == std::wstring::npos) {
        text_.clear();
        return *this;
    }
    text_ = text_.substr(first, text_.find_last_not_of(kBlank) - first + 1);
    return *this;
}

} // namespace ui
