/*
 * Reads a 19-character date-time text by splitting it at the first blank, then splitting the date
 * at '-' and the clock at ':'. Each field is read like atoi and range-checked before the result is
 * converted through LocalTime.
 */
#include "diskaccess/date_text.h"

#include "diskaccess/calendar_day.h"

#include <cwchar>
#include <string>

namespace dornick {
namespace {

constexpr std::size_t kTextLength = 19;

// Like atoi: leading blanks, a sign, the digits; no digits give 0.
int NumberOf(const std::wstring& text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == L' ' || text[i] == L'\t'))
        ++i;
    const bool negative = i < text.size() && text[i] == L'-';
    if (i < text.size() && (text[i] == L'-' || text[i] == L'+'))
        ++i;
    long value = 0;
    // Digits stop being taken once the value reaches 100000, so a long run of digits cannot
    // overflow and the result stays below a million.
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9' && value < 100000; ++i)
        value = value * 10 + (text[i] - L'0');
    return static_cast<int>(negative ? -value : value);
}

// The field before the first separator, the two characters after it and
// the characters after the last one.
void SplitFields(const std::wstring& part, wchar_t separator, int fields[3])
{
    const std::size_t first = part.find(separator);
    const std::size_t last = part.rfind(separator);
    // For "2023-07-15" the first and last '-' are at 4 and 7, giving 2023, "07" as 7, and 15;
    // without a separator the whole part goes to the first field and the others stay 0.
    fields[0] = NumberOf(part.substr(0, first));
    fields[1] = first == std::wstring::npos ? 0 : NumberOf(part.substr(first + 1, 2));
    fields[2] = last == std::wstring::npos ? 0 : NumberOf(part.substr(last + 1));
}

} // namespace

bool ParseDateTime(const wchar_t* text, std::int64_t* time, CalendarDay* day)
{
    if (text == nullptr || std::wcslen(text) != kTextLength)
        return false;
    const std::wstring whole(text);
    const std::size_t blank = whole.find(L' ');
    int date[3] = {};
    int clock[3] = {};
    SplitFields(whole.substr(0, blank), L'-', date);
    SplitFields(blank == std::wstring::npos ? std::wstring() : whole.substr(blank + 1), L':', clock);
    if (!PlausibleDay(date[0], date[1], date[2]) || clock[0] < 0 || clock[0] > 23 || clock[1] < 0 ||
        clock[1] > 59 || clock[2] < 0 || clock[2] > 59)
        return false;
    if (!LocalTime(date[0], date[1], date[2], clock[0], clock[1], clock[2], time))
        return false;
    // The day is written only after the conversion succeeded.
    if (day != nullptr)
        *day = CalendarDay{date[0], date[1], date[2]};
    return true;
}

} // namespace dornick
