#include "platform/hullgate/system_disks.h"

namespace hullgate {

// A host has no drives to offer; its disks come from KESTRIN_DISK_IMAGES.
bool open_physical_drive(int, SectorFile*)
{
    return false;
}

std::uint64_t drive_sectors(const SectorFile& drive)
{
    return drive.size() / kSectorBytes;
}

} // namespace hullgate
