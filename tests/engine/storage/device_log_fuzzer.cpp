// Any bytes as the device log: every item formats into a bounded line, and
// the query reads the counters and items without going past the file.
#include "engine/storage/log_query.h"
#include "tests/engine/storage/fake_storage_disk.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    for (std::size_t at = 0; at + storage::kLogItemSize <= size; at += storage::kLogItemSize) {
        char line[storage::kLogLineCapacity];
        storage::FormatLogLine(storage::LogItem::FromBytes(data + at), line, sizeof line);
    }
    storage::testing::FakeStorageDisk disk;
    disk.files[storage::kDeviceLogPath].assign(data, data + size);
    storage::testing::InstalledVehicleDisk installed(disk);
    storage::CLogQuery query;
    // An end date the check refuses: no item matches, so nothing is traced.
    query.SetDateRange(2000, 1, 1, 2000, 1, 0);
    std::uint32_t count = 0;
    query.Query(nullptr, UINT32_MAX, &count);
    return 0;
}
