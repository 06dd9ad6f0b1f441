// The one disk-side object of the engine library: the recording search with
// its result array, the file export and the GPS log query. The arrays it
// hands out stay its own; callers read them in place.
#pragma once

#include "engine/storage/file_export.h"
#include "engine/storage/gps_log_reader.h"
#include "engine/storage/search_file_info.h"
#include "engine/storage/storage_disk.h"
#include "engine/storage/time_range.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace storage {

constexpr int kSearchBatchCapacity = 5000;
constexpr std::size_t kMaxSearchRecords = 100000;

class CDiskOperator
{
  public:
    explicit CDiskOperator(StorageDisk& disk) : disk_(disk), gps_(disk) {}
    virtual ~CDiskOperator() = default;
    CDiskOperator(const CDiskOperator&) = delete;
    CDiskOperator& operator=(const CDiskOperator&) = delete;

    // 0 with the recordings of the channel (0: every channel) that start or
    // end within the range; count 0 and no records when none match. -1, the
    // outputs untouched, for more than kMaxSearchRecords matches or a disk
    // number outside the disks found.
    int SearchFileStart(int disk, std::uint32_t channel, const TimeRange& range, std::uint32_t* count,
                        SearchFileInfo** records);
    void SearchFileEnd();

    std::uint32_t ExportFile(const char* source, const char* destination, ExportProgressFn progress,
                             void* user);
    std::uint32_t ExportFileCancel();
    bool ExportBusy() const { return export_.busy(); }

    std::uint32_t QueryGPSInfoStart(GPSInfo** points, const TimeRange& range, std::uint32_t unused,
                                    std::uint32_t* point_size, std::uint32_t* count);
    void QueryGPSInfoEnd();

  private:
    StorageDisk& disk_;
    // Searches and GPS queries from two threads at once would share these.
    std::mutex search_lock_;
    std::vector<SearchFileInfo> search_result_;
    std::mutex gps_lock_;
    GpsLogReader gps_;
    CFileExport export_;
};

} // namespace storage
