/*
 * Runs the disk-side requests. The recording search is gathered in batches through
 * RecordFileSearch and kept in search_result_ under search_lock_. File export goes straight to
 * CFileExport. The GPS query runs in GpsLogReader under gps_lock_. Both the search and the GPS
 * query hand out pointers into arrays that this object or its reader owns, valid until the
 * matching End or the next query that replaces the array.
 */
#include "engine/storage/disk_operator.h"

#include "engine/storage/record_file_search.h"

namespace storage {
namespace {

// Directory numbers above this one wrap onto "any channel".
constexpr std::uint32_t kHighestChannel = 255;

// The matching recordings, at most one past the limit.
std::vector<SearchFileInfo> Collect(StorageDisk& disk, int disk_number, std::uint32_t channel,
                                    const TimeRange& range)
{
    std::vector<SearchFileInfo> found;
    // A channel above 255 ends the search at once with no matches.
    if (channel > kHighestChannel)
        return found;
    RecordFileSearch search(disk);
    for (int n = search.Start(disk_number, range.Start(), range.End(), channel, kSearchBatchCapacity); n > 0;
         n = search.NextBatch()) {
        // Room reaches one past the limit, so an overflowing search keeps exactly
        // kMaxSearchRecords + 1 records and can be told apart: with full 5000-record batches,
        // twenty batches fill 100000 and the next adds one, giving 100001.
        const std::size_t room = kMaxSearchRecords + 1 - found.size();
        const std::size_t take = std::size_t(n) < room ? std::size_t(n) : room;
        found.insert(found.end(), search.batch(), search.batch() + take);
        if (found.size() > kMaxSearchRecords)
            break;
    }
    return found;
}

} // namespace

int CDiskOperator::SearchFileStart(int disk, std::uint32_t channel, const TimeRange& range,
                                   std::uint32_t* count, SearchFileInfo** records)
{
    if (count == nullptr || records == nullptr || disk < 0 || disk >= disk_.DiskCount())
        return -1;
    std::lock_guard<std::mutex> guard(search_lock_);
    std::vector<SearchFileInfo> found = Collect(disk_, disk, channel, range);
    // One past the limit means too many matches; the outputs and any earlier result stay as they
    // were.
    if (found.size() > kMaxSearchRecords)
        return -1;
    *count = std::uint32_t(found.size());
    // With no matches search_result_ still holds any earlier result; only the pointer handed back
    // is null.
    if (found.empty()) {
        *records = nullptr;
        return 0;
    }
    search_result_ = std::move(found);
    *records = search_result_.data();
    return 0;
}

void CDiskOperator::SearchFileEnd()
{
    std::lock_guard<std::mutex> guard(search_lock_);
    search_result_.clear();
    search_result_.shrink_to_fit();
}

std::uint32_t CDiskOperator::ExportFile(const char* source, const char* destination,
                                        ExportProgressFn progress, void* user)
{
    return export_.Start(source, destination, progress, user);
}

std::uint32_t CDiskOperator::ExportFileCancel()
{
    return export_.Cancel();
}

std::uint32_t CDiskOperator::QueryGPSInfoStart(GPSInfo** points, const TimeRange& range, std::uint32_t unused,
                                               std::uint32_t* point_size, std::uint32_t* count)
{
    if (points == nullptr || point_size == nullptr || count == nullptr)
        return 0;
    std::lock_guard<std::mutex> guard(gps_lock_);
    return gps_.QueryStart(points, range, point_size, count);
}

void CDiskOperator::QueryGPSInfoEnd()
{
    std::lock_guard<std::mutex> guard(gps_lock_);
    gps_.QueryEnd();
}

} // namespace storage
