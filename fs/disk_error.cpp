/*
 * Works out which partition a failed sector belongs to, then decides how much the failure matters.
 * A disk with no partition holding the sector, or a partition already carrying an error flag, is
 * ignored. A read or write error at or after the data area is logged as a data error, except
 * inside the hddlog area, where it marks that log as failed. Every other error is logged as a
 * keydata error and sets the metadata error flag, which stops driver_is_usable from accepting the
 * driver.
 */
#include "fs/disk_error.h"

#include "fs/disk_layout.h"
#include "fs/driver_table.h"
#include "fs/file_system.h"
#include "fs/hddlog.h"

namespace riri {
namespace {

// The disk's partition that holds the sector: partitions are tried in order
// until one is missing or ends beyond the sector.
Driver* driver_holding(FileSystem& fs, std::uint16_t disk, std::uint64_t sector)
{
    // The search stops at the first missing partition, so a partition after a gap is never found.
    for (std::uint32_t part = 0; part < kPartitionsPerDisk; ++part) {
        Driver* d = get_pdp(fs, disk, part);
        if (!d)
            return nullptr;
        if (sector < driver_end_sector(*d))
            return d;
    }
    return nullptr;
}

} // namespace

void report_disk_error(FileSystem& fs, std::uint16_t disk, std::uint64_t sector, int code)
{
    Driver* d = driver_holding(fs, disk, sector);
    if (!d || d->pdp.error_flag != 0)
        return;
    const auto offset = static_cast<unsigned long long>(sector);
    const int part = static_cast<int>(d->pdp.partition_number);
    fs_trace(fs, "disk access io error : disk %d, part %d, offset %llu,  error %d\n", disk, part, offset,
             code);

    const std::uint64_t data_start = driver_sector(*d, d->pdp.data_off);
    if ((code == kDiskErrorWrite || code == kDiskErrorRead) && sector >= data_start) {
        const std::uint64_t log_start = driver_sector(*d, d->pdp.hddlog_off);
        const std::uint64_t log_end = log_start + d->pdp.hddlog_sectors;
        if (sector >= log_start && sector < log_end) {
            // The log area is marked failed only once, and only from the usable state, with the
            // change flagged so it can be saved.
            if (d->pdp.hddlog_state == kHddLogUsable) {
                d->pdp.hddlog_state = kHddLogFailed;
                d->pdp.hddlog_changed = 1;
            }
            return;
        }
        // A sector in the data area but below the log's end and outside the log is ignored without
        // logging.
        if (sector < log_end)
            return;
        hddlog_append(fs, *d, kHddLogError, "data error, dev %d, part %d, error %d, offset %llu", disk, part,
                      code, offset);
        return;
    }
    hddlog_append(fs, *d, kHddLogError, "keydata error, dev %d, part %d, error %d, offset %llu", disk, part,
                  code, offset);
    // The flag is set after the log entry is appended, and later errors on this partition return
    // early at the check above.
    d->pdp.error_flag = kErrorFlagMetadata;
}

} // namespace riri
