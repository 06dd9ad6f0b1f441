/*
 * Builds the plain file names that transfers write. A clip's name is parsed from its recording's
 * name, its start time is moved by the clip's offsets, and path characters are cleared from the
 * result. Date arithmetic converts between civil date-times and seconds since 1970 in the
 * proleptic Gregorian calendar, using 64-bit counts so offsets cannot wrap the day count.
 */
#include "app/core/transfers/transfer_names.h"

#include "app/core/ansi_text.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace kestrin {

namespace {

// The date-time fields of a recording name, in the order written.
struct NameTime
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

constexpr std::size_t kAnsiLimit = 519;
// The tail buffer holds 30 characters plus its terminator, matching the %30s width.
constexpr int kTailLimit = 30;

ui::WideString NameAfterSeparator(const ui::WideString& path, bool vehicle_disk)
{
    // With no separator ReverseFind gives -1, so the whole name is kept.
    return path.Mid(path.ReverseFind(vehicle_disk ? L'/' : L'\\') + 1);
}

ui::WideString WithoutExtension(const ui::WideString& name)
{
    return name.Left(name.GetLength() - 4);
}

// Counts days from 1970-01-01, with years starting in March so the leap day ends a year. Example:
// 1970-01-01 gives y 1969, era 4, yoe 369 and doy 306, and 584388 + 134685 + 92 - 3 + 306 - 719468
// = 0.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d)
{
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
}

NameTime CivilFromSeconds(std::int64_t seconds)
{
    std::int64_t days = seconds / 86400;
    std::int64_t rest = seconds % 86400;
    // Floors the division for times before 1970: -1 second gives day -1 and 86399 seconds, which
    // is 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t doe = days - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    NameTime t;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2));
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

// The calendar's range of valid date-times (years 100..9999).
bool IsValidDateTime(const NameTime& t)
{
    if (t.year < 100 || t.year > 9999 || t.month < 1 || t.month > 12 || t.day < 1 || t.hour < 0 ||
        t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59)
        return false;
    const int next_year = t.month == 12 ? t.year + 1 : t.year;
    const int next_month = t.month == 12 ? 1 : t.month + 1;
    // A month's length is the day count up to the next month's first day; February 2024 gives 29,
    // so day 30 fails.
    return t.day <= DaysFromCivil(next_year, next_month, 1) - DaysFromCivil(t.year, t.month, 1);
}

// start + offset seconds; every field -1 when start is no valid date-time.
NameTime MovedBy(const NameTime& start, int offset)
{
    NameTime invalid{-1, -1, -1, -1, -1, -1};
    if (!IsValidDateTime(start))
        return invalid;
    const std::int64_t seconds = DaysFromCivil(start.year, start.month, start.day) * 86400 +
                                 start.hour * 3600 + start.minute * 60 + start.second + offset;
    const NameTime moved = CivilFromSeconds(seconds);
    return IsValidDateTime(moved) ? moved : invalid;
}

} // namespace

ui::WideString PlainFileName(const ui::WideString& name)
{
    std::wstring plain = name.str();
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const wchar_t c = plain[i];
        // Every dot followed by another dot becomes '_', so "..." becomes "__." and "..\x" becomes
        // "_._x".
        if (c == L'\\' || c == L'/' || c == L':' ||
            (c == L'.' && i + 1 < plain.size() && plain[i + 1] == L'.'))
            plain[i] = L'_';
    }
    return ui::WideString(std::move(plain));
}

ui::WideString MakeClipFileName(const ui::WideString& source, int s1, int s2, bool avi, bool vehicle_disk)
{
    const ui::WideString name = NameAfterSeparator(source, vehicle_disk);
    const int underscore = name.Find(L'_');
    const ui::WideString prefix = underscore < 0 ? ui::WideString() : name.Left(underscore);
    const ui::WideString rest = name.Mid(underscore + 1);

    std::string ansi = WideToAnsi(rest);
    if (ansi.size() > kAnsiLimit)
        ansi.resize(kAnsiLimit);
    int channel = -1;
    NameTime start, end;
    char tail[kTailLimit + 1] = {};
    std::sscanf(ansi.c_str(), "ch%3d_%4d.%2d.%2d.%2d.%2d.%2d_%4d.%2d.%2d.%2d.%2d.%2d_%30s", &channel,
                &start.year, &start.month, &start.day, &start.hour, &start.minute, &start.second, &end.year,
                &end.month, &end.day, &end.hour, &end.minute, &end.second, tail);

    ui::WideString clip;
    // The cast turns -1, the value left when the scan matched no channel, into a large number, so
    // only channels 0 to 32 take the parsed form.
    if (static_cast<unsigned>(channel) > 32) {
        clip.Format(L"%s[%d-%d]%s", WithoutExtension(name).c_str(), s1, s2, avi ? L".avi" : L".tqv");
        return PlainFileName(clip);
    }
    // Both new times are computed from the start; the parsed end is not used, and time fields the
    // scan did not reach stay 0 and come out as -1s. Example:
    // cam_ch01_2024.01.31.23.59.50_..._a.tqv with s1 5 and s2 20 gives
    // cam_ch1_2024.01.31.23.59.55_2024.02.01.00.00.10_a.tqv.
    const NameTime t1 = MovedBy(start, s1), t2 = MovedBy(start, s2);
    const ui::WideString wide_tail = AnsiToWide(tail, std::char_traits<char>::length(tail));
    clip.Format(L"%s_ch%d_%d.%02d.%02d.%02d.%02d.%02d_%d.%02d.%02d.%02d.%02d.%02d_%s", prefix.c_str(),
                channel, t1.year, t1.month, t1.day, t1.hour, t1.minute, t1.second, t2.year, t2.month, t2.day,
                t2.hour, t2.minute, t2.second, wide_tail.c_str());
    if (avi)
        clip = WithoutExtension(clip).str() + L".avi";
    return PlainFileName(clip);
}

ui::WideString MakeDownloadName(const ui::WideString& source, bool vehicle_disk)
{
    return PlainFileName(WithoutExtension(NameAfterSeparator(source, vehicle_disk)));
}

} // namespace kestrin
