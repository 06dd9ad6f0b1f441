// The exported recording-storage functions: thin entry points over the one
// disk operator of the library, which lives from first use to unload.
#include "engine/core/api/play_api.h"

#include "engine/base/export_boundary.h"
#include "engine/core/port/library_pin.h"
#include "engine/storage/disk_operator.h"
#include "engine/storage/log_query.h"
#include "engine/storage/tq_storage_disk.h"

using engine::run_export;

namespace {

// Over the engine's own file-system instance, which the library installs
// at load and PLAY_InitDisk or the first vehicle-disk open brings up.
storage::CDiskOperator& DiskOperator()
{
    static storage::CDiskOperator disk_operator(storage::InstalledStorageDisk());
    return disk_operator;
}

} // namespace

PLAY_API std::int32_t __stdcall PLAY_SearchFileStart(std::int32_t disk, std::uint32_t channel,
                                                     const std::uint32_t* range, std::uint32_t* count,
                                                     storage::SearchFileInfo** records)
{
    return run_export(__func__, -1, [&]() -> std::int32_t {
        if (range == nullptr)
            return -1;
        return DiskOperator().SearchFileStart(disk, channel, storage::TimeRange::FromWords(range), count,
                                              records);
    });
}

PLAY_API void __stdcall PLAY_SearchFileEnd()
{
    run_export(__func__, [&] { DiskOperator().SearchFileEnd(); });
}

PLAY_API std::uint32_t __stdcall PLAY_ExportFile(const char* source, const char* destination,
                                                 PlayExportCallBack progress, void* user)
{
    return run_export(__func__, 0u, [&] {
        // The export's thread runs the library's code until it ends.
        engine::PinLibrary();
        return DiskOperator().ExportFile(source, destination, progress, user);
    });
}

PLAY_API std::uint32_t __stdcall PLAY_ExportFileCancel()
{
    return run_export(__func__, 0u, [&] { return DiskOperator().ExportFileCancel(); });
}

PLAY_API std::uint32_t __stdcall PLAY_QueryLog(std::uint32_t start_year, std::uint32_t start_month,
                                               std::uint32_t start_day, std::uint32_t, std::uint32_t,
                                               std::uint32_t, std::uint32_t end_year, std::uint32_t end_month,
                                               std::uint32_t end_day, std::uint32_t, std::uint32_t,
                                               std::uint32_t, std::uint8_t** lines, std::uint32_t* count)
{
    return run_export(__func__, 0u, [&]() -> std::uint32_t {
        if (lines == nullptr || count == nullptr)
            return 0;
        // The count handed in is the number of line buffers; 0 means one for
        // every item of the log.
        const std::uint32_t max_lines = *count != 0 ? *count : UINT32_MAX;
        storage::CLogQuery query;
        query.SetDateRange(int(start_year), int(start_month), int(start_day), int(end_year), int(end_month),
                           int(end_day));
        return query.Query(lines, max_lines, count);
    });
}

PLAY_API std::uint32_t __stdcall PLAY_QueryGPSInfoStart(storage::GPSInfo** points, const std::uint32_t* range,
                                                        std::uint32_t unused, std::uint32_t* point_size,
                                                        std::uint32_t* count)
{
    return run_export(__func__, 0u, [&]() -> std::uint32_t {
        if (range == nullptr)
            return 0;
        return DiskOperator().QueryGPSInfoStart(points, storage::TimeRange::FromWords(range), unused,
                                                point_size, count);
    });
}

PLAY_API void __stdcall PLAY_QueryGPSInfoEnd()
{
    run_export(__func__, [&] { DiskOperator().QueryGPSInfoEnd(); });
}
