#include "tests/diskaccess/support/summer_time_disk.h"

#include "tests/diskaccess/support/recorder_disk.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <tuple>

namespace dornick_test {
namespace {

constexpr std::time_t kHour = 3600;

LocalStart Broken(std::time_t t)
{
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &t);
#else
    localtime_r(&t, &local);
#endif
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

// Noon of the day before: mktime steps back over the month's start, and no
// clock changes at noon.
LocalStart NoonBefore(const LocalStart& s)
{
    std::tm noon{};
    noon.tm_year = s.year - 1900;
    noon.tm_mon = s.month - 1;
    noon.tm_mday = s.day - 1;
    noon.tm_hour = 12;
    noon.tm_isdst = -1;
    return Broken(std::mktime(&noon));
}

LocalStart StartOf(const SDiskFileInfo& i)
{
    return {i.startYear, i.startMonth, i.startDay, i.startHour, i.startMinute, i.startSecond};
}

} // namespace

std::vector<LocalStart> ClockChangeStarts(ClockChange change)
{
    std::vector<LocalStart> starts;
    const std::time_t from = 1370995200; // 2013-06-12 00:00 UTC
    const std::time_t to = 1402272000;   // 2014-06-09 00:00 UTC
    for (std::time_t t = from; t < to; t += kHour) {
        const LocalStart before = Broken(t);
        const LocalStart after = Broken(t + kHour);
        const int step = (after.hour - before.hour + 24) % 24; // 1 on an ordinary hour
        if (change == ClockChange::kForward && step == 2 && after.hour >= 1)
            starts.push_back({after.year, after.month, after.day, after.hour - 1, 30, 0});
        else if (change == ClockChange::kForward && step == 2)
            starts.push_back({before.year, before.month, before.day, 23, 30, 0});
        else if (change == ClockChange::kBack && step == 0)
            starts.push_back({after.year, after.month, after.day, after.hour, 30, 0});
    }
    return starts;
}

bool LocalStart::operator==(const LocalStart& o) const
{
    return !(*this < o) && !(o < *this);
}

bool LocalStart::operator<(const LocalStart& o) const
{
    return std::tie(year, month, day, hour, minute, second) <
           std::tie(o.year, o.month, o.day, o.hour, o.minute, o.second);
}

void PrintTo(const LocalStart& s, std::ostream* out)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", s.year, s.month, s.day, s.hour,
                  s.minute, s.second);
    *out << text;
}

// The fourth changes its clocks at midnight: on its spring day 00:00 to
// 00:59 does not exist, and in autumn 23:00 to 23:59 of the day before
// comes twice. The Windows C runtime takes only US rules from TZ, so there
// it is the system's own zone, which the Wine test sets to such a zone.
const char* const kSummerTimeZones[4] = {"CET-1CEST,M3.5.0,M10.5.0/3", "EST5EDT,M3.2.0,M11.1.0", "UTC0",
#if defined(_WIN32)
                                         ""
#else
                                         "EET-2EEST,M3.5.0/0,M10.5.0/0"
#endif
};

std::vector<LocalStart> SummerTimeStarts()
{
    std::vector<LocalStart> starts = {
        {2013, 6, 10, 0, 30, 0}, // the partition's first day
        {2013, 6, 11, 0, 0, 0},  {2013, 6, 11, 0, 30, 0},  {2013, 6, 11, 0, 59, 59},
        {2013, 12, 10, 0, 0, 0}, {2013, 12, 10, 0, 30, 0}, {2013, 12, 10, 0, 59, 59},
    };
    for (const ClockChange change : {ClockChange::kForward, ClockChange::kBack}) {
        const std::vector<LocalStart> changes = ClockChangeStarts(change);
        starts.insert(starts.end(), changes.begin(), changes.end());
    }
    for (const LocalStart& s : ClockChangeStarts(ClockChange::kForward))
        starts.push_back(NoonBefore(s));
    std::sort(starts.begin(), starts.end());
    return starts;
}

mkdisk::DiskSpec SummerTimeDisk(const std::vector<LocalStart>& starts)
{
    mkdisk::DiskSpec spec;
    spec.sectors = kPartition0 + kPartitionSectors;
    spec.partitions = {Partition(kPartition0)};
    std::uint32_t cluster = kFirstData;
    for (const LocalStart& s : starts)
        spec.recordings.push_back(
            Recording(0, cluster++, 1, 0,
                      mkdisk::packed(static_cast<unsigned>(s.year), static_cast<unsigned>(s.month),
                                     static_cast<unsigned>(s.day), static_cast<unsigned>(s.hour),
                                     static_cast<unsigned>(s.minute), static_cast<unsigned>(s.second)),
                      60));
    CloseRing(spec, 0);
    return spec;
}

std::vector<LocalStart> StartsOf(const DiskFileList& list)
{
    std::vector<LocalStart> starts;
    for (const SDiskFileInfo* info : list)
        starts.push_back(StartOf(*info));
    return starts;
}

std::vector<LocalStart> StartsOf(const QueryList& list)
{
    std::vector<LocalStart> starts;
    for (const SMyListData* record : list)
        starts.push_back(StartOf(record->info));
    return starts;
}

} // namespace dornick_test
