// Any bytes as the GPS log: index records, offsets and lengths from the
// file are checked before anything is read or allocated.
#include "engine/storage/gps_log_reader.h"
#include "tests/engine/storage/fake_storage_disk.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    storage::testing::FakeStorageDisk disk;
    disk.files[storage::kGpsLogPath].assign(data, data + size);
    storage::GpsLogReader reader(disk);
    const storage::TimeRange everything{1970, 1, 1, 0, 0, 0, 2999, 12, 31, 23, 59, 59};
    storage::GPSInfo* points = nullptr;
    std::uint32_t point_size = 0, count = 0;
    reader.QueryStart(&points, everything, &point_size, &count);
    reader.QueryEnd();
    return 0;
}
