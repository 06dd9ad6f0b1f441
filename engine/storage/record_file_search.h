// The finder of the recording search: walks a disk's partitions, the days
// each holds recordings on, and the day's listing of one channel, and fills
// a fixed-size batch of records per call, keeping its place in between.
#pragma once

#include "fs/date_time.h"
#include "engine/storage/search_file_info.h"
#include "engine/storage/storage_disk.h"

#include <cstdint>
#include <vector>

namespace storage {

constexpr std::size_t kWorkDirectorySize = 300;

class RecordFileSearch
{
  public:
    explicit RecordFileSearch(StorageDisk& disk) : disk_(disk) {}
    ~RecordFileSearch() { Close(); }
    RecordFileSearch(const RecordFileSearch&) = delete;
    RecordFileSearch& operator=(const RecordFileSearch&) = delete;

    // Channel 0 lists every channel. Returns the first batch's count.
    int Start(int disk, const riri::DateTime& start, const riri::DateTime& end, std::uint32_t channel,
              int capacity);
    // The next batch's count; 0 when the search is over.
    int NextBatch();
    void Close();

    const SearchFileInfo* batch() const { return batch_.data(); }

  private:
    enum { kEntryRead = 1, kDayExhausted = 2 };

    // 0 with the next overlapping partition and its days chosen; -1 none
    // left; -3 past the fourth partition.
    int OpenPartition();
    int ReadEntry();
    bool ReadWorkDirectory(std::uint8_t* record);
    // A recording that runs into the listed day from the day before is
    // listed on both; it counts on its own day unless that day is not
    // listed (it lies before the first listed day).
    bool SeenOnAnEarlierDay(const SearchFileInfo& slot) const;
    void NextDay();

    StorageDisk& disk_;
    int disk_number_ = 0;
    std::uint32_t channel_ = 0;
    riri::DateTime range_start_{};
    riri::DateTime range_end_{};
    std::int64_t start_seconds_ = 0;
    std::int64_t end_seconds_ = 0;
    std::vector<SearchFileInfo> batch_;
    int kept_ = 0;
    riri::TqPartitionEntry partitions_[4] = {};
    int partition_ = 0;
    riri::DateTime current_day_{};
    riri::DateTime last_day_{};
    bool listing_after_first_day_ = false;
    void* listing_ = nullptr;
    bool finished_ = false;
};

} // namespace storage
