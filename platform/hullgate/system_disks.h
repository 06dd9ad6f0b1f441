// The PC's own drives, as Hullgate serves them when no image list is given.
#pragma once

#include "platform/hullgate/disk_backend.h"
#include "platform/hullgate/sector_file.h"

#include <cstdint>
#include <memory>

namespace hullgate {

// Windows: "\\.\PhysicalDrive<n>", read-write and shared. Elsewhere there is
// none: false.
bool open_physical_drive(int n, SectorFile* drive);

// Sectors of 512 bytes: the drive's geometry (cylinders x tracks per
// cylinder x sectors per track), else its length query, else the size of the
// file behind it (an image).
std::uint64_t drive_sectors(const SectorFile& drive);

// Replaces the disks behind the exported functions until the next ide_init
// (tests put a fault-injecting disk here).
void use_backend(std::unique_ptr<DiskBackend> backend);

} // namespace hullgate
