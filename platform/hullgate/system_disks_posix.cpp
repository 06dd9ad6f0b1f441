#include "platform/hullgate/file_disk_backend.h"
#include "platform/hullgate/system_disks.h"

namespace hullgate {

// A host has no drives to offer; its disks come from KESTRIN_DISK_IMAGES.
std::unique_ptr<DiskBackend> open_system_disks()
{
    return std::make_unique<FileDiskBackend>();
}

} // namespace hullgate
