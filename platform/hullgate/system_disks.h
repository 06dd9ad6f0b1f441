// The disks Hullgate serves when no image list is given.
#pragma once

#include "platform/hullgate/disk_backend.h"

#include <memory>

namespace hullgate {

// Windows: every "\\.\PhysicalDrive%d" that opens. Elsewhere: none.
std::unique_ptr<DiskBackend> open_system_disks();

// Replaces the disks behind the exported functions until the next ide_init
// (tests put a fault-injecting disk here).
void use_backend(std::unique_ptr<DiskBackend> backend);

} // namespace hullgate
