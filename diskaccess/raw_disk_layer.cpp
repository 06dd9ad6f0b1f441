/*
 * Keeps one open sector file per recorder disk found by the last scan, together with the disk
 * information block that GetInfo copies out. Init clears both before scanning, so disks sit at
 * indices 0 to disk_count - 1 and the low disk_count bits of occupied_slots are set. Read and
 * Write turn a sector number and count into a byte offset and length at 512 bytes a sector.
 */
#include "diskaccess/raw_disk_layer.h"

#include "platform/hullgate/recorder_drives.h"
#include "platform/hullgate/system_disks.h"

namespace dornick {
namespace {

constexpr std::uint64_t kSectorBytes = 512;
constexpr int kFailed = -1;

} // namespace

void RawDiskLayer::CloseDisks()
{
    // Each slot gets a default-constructed SectorFile in place of the last scan's handle.
    for (hullgate::SectorFile& disk : disks_)
        disk = hullgate::SectorFile();
}

int RawDiskLayer::Init()
{
    CloseDisks();
    info_ = riri::TqDiskInfo{};
    hullgate::RecorderDriveScan scan = hullgate::scan_recorder_drives();
    for (hullgate::SectorFile& drive : scan.disks) {
        const std::uint32_t i = info_.disk_count++;
        info_.disk_sectors[i] = hullgate::drive_sectors(drive);
        info_.occupied_slots |= 1u << i;
        disks_[i] = std::move(drive);
    }
    return 1;
}

int RawDiskLayer::GetInfo(riri::TqDiskInfo* info) const
{
    *info = info_;
    return static_cast<int>(info_.disk_count);
}

int RawDiskLayer::Read(std::uint16_t disk, std::uint16_t count, std::uint64_t sector, void* buffer) const
{
    if (!Holds(disk))
        return kFailed;
    // Sector 3 with a count of 2 reads 1024 bytes starting at byte 1536.
    return disks_[disk].read_at(sector * kSectorBytes, buffer, count * kSectorBytes) ? 0 : kFailed;
}

int RawDiskLayer::Write(std::uint16_t disk, std::uint16_t count, std::uint64_t sector, const void* data)
{
    if (!Holds(disk))
        return kFailed;
    return disks_[disk].write_at(sector * kSectorBytes, data, count * kSectorBytes) ? 0 : kFailed;
}

} // namespace dornick
