/*
 * Lists recordings by starting the file system with the frame verifier, collecting the used
 * partitions of each scanned disk, then walking each partition's work range day by day and channel
 * by channel with a wildcard listing. Each listed file that reads as a recording becomes a heap
 * SDiskFileInfo appended to a list the object remembers, as it remembers the device-log list, so
 * DestroyResults can reach whichever one the caller names.
 */
#include "diskaccess/disk_search.h"

#include "diskaccess/calendar_day.h"
#include "diskaccess/device_log.h"
#include "diskaccess/disk_file_system.h"
#include "diskaccess/listed_recording.h"
#include "diskaccess/owned_list.h"
#include "diskaccess/progress_log.h"
#include "diskaccess/work_record.h"
#include "fs/partition_descriptor.h"
#include "fs/tq_find.h"

#include <memory>

namespace dornick {
namespace {

constexpr std::size_t kMostPartitionPaths = 32;
constexpr int kPartitionsPerDisk = 4;
constexpr int kFirstRecorderYear = 1970;
const char kSearch[] = "CDiskSearch::Search";

} // namespace

int CDiskSearch::ListPartitions()
{
    partitions_.clear();
    const int disks = disk_.StartForSearch();
    auto hold = disk_.Hold();
    for (int disk = 0; disk < disks; ++disk) {
        riri::TqPartitionEntry entries[kPartitionsPerDisk] = {};
        riri::tq_read_partitions(disk_.fs(), static_cast<std::uint16_t>(disk), entries);
        // Partitions with zero sectors are unused; paths beyond 32 are dropped in disk order, so
        // nine disks of four used partitions keep the first 32 of 36.
        for (int part = 0; part < kPartitionsPerDisk; ++part)
            if (entries[part].sectors != 0 && partitions_.size() < kMostPartitionPaths)
                partitions_.push_back(PartitionPath(disk, part));
    }
    return disks;
}

long CDiskSearch::Search(long channels, DiskFileList** out)
{
    auto* list = new DiskFileList;
    // The list becomes the current search list before anything can fail, so on -1 *out is left
    // alone yet DC_Destory(1) still reaches the list.
    search_list_ = list;
    LogProgress(kSearch, "Start");
    ListPartitions();
    LogProgress(kSearch, "End");
    if (partitions_.empty())
        return -1;
    LogProgress(kSearch, "Start1");
    for (const std::string& path : partitions_)
        SearchPartition(path, channels, list);
    LogProgress(kSearch, "End2");
    *out = list;
    return static_cast<long>(list->size());
}

void CDiskSearch::SearchPartition(const std::string& path, long channels, DiskFileList* list)
{
    WorkRange range;
    if (!ReadWorkRange(disk_.fs(), path, &range))
        return;
    const WorkDateTime& f = range.first;
    const WorkDateTime& l = range.last;
    LogProgress(kSearch, "%s: begin time: %d-%d-%d %d:%d:%d end time: %d-%d-%d %d:%d:%d", path.c_str(), f.year,
                f.month, f.day, f.hour, f.minute, f.second, l.year, l.month, l.day, l.hour, l.minute, l.second);
    // An implausible date at either end of the work range, or a first year before 1970, skips the
    // whole partition.
    if (!PlausibleDay(f.year, f.month, f.day) || !PlausibleDay(l.year, l.month, l.day) ||
        f.year < kFirstRecorderYear)
        return;
    const CalendarDay first{f.year, f.month, f.day};
    const CalendarDay last{l.year, l.month, l.day};
    // Both ends are inclusive: three days with four channels build twelve patterns; channels of 0
    // or less list nothing.
    for (CalendarDay day = first; day <= last; day = day.Next()) {
        for (int channel = 1; channel <= channels; ++channel) {
            char pattern[64];
            if (!DayPath(path, day, channel, "*", pattern, sizeof pattern))
                continue;
            riri::TqFindData found{};
            Listing listing(disk_.fs(), pattern, &found);
            if (!listing.Listed())
                continue;
            // A do-while, because a listing that answers Listed() already holds its first match in
            // found.
            do
                AddFileInfo(found, path, channel, day, day == first, list);
            while (listing.Next(&found));
        }
    }
}

void CDiskSearch::AddFileInfo(const riri::TqFindData& found, const std::string& path, int channel,
                              const CalendarDay& listed, bool first_day, DiskFileList* list)
{
    ListedRecording recording;
    if (!ReadListedRecording(found, listed, first_day, &recording))
        return;
    // make_unique value-initialises, so partitionNo and diskNo stay 0; the unique_ptr frees the
    // entry if DayPath rejects the path or push_back throws, and the list owns it only after the
    // push.
    auto info = std::make_unique<SDiskFileInfo>();
    FillTimes(recording, info.get());
    info->channelNo = channel;
    info->findRecord = found;
    if (!DayPath(path, listed, channel, found.name, info->filePath, sizeof info->filePath))
        return;
    list->push_back(info.get());
    info.release();
}

int CDiskSearch::ReadDeviceLog(LogList** out)
{
    auto* list = new LogList;
    // Kept as the current log list even when the read fails, which answers 0 and leaves *out
    // alone.
    log_list_ = list;
    if (!ReadDeviceLogFile(disk_.fs(), list))
        return 0;
    *out = list;
    return 1;
}

void CDiskSearch::DestroyResults(int what)
{
    if (what == 1 || what == 3)
        FreeList(search_list_);
    if (what == 2 || what == 3)
        FreeList(log_list_);
}

} // namespace dornick
