/*
 * Numbers the candidate drives, from the image list when one is set or from the PC's physical
 * drives otherwise. It opens them in order and keeps those whose sector 0 begins "RIRI". The disks
 * keep the order of their drive numbers, so drive numbers and disk numbers differ wherever a
 * non-recorder drive is passed over.
 */
#include "platform/hullgate/recorder_drives.h"

#include "platform/hullgate/disk_backend.h"
#include "platform/hullgate/file_disk_backend.h"
#include "platform/hullgate/os_error.h"
#include "platform/hullgate/system_disks.h"

#include <cstdlib>
#include <cstring>

namespace hullgate {
namespace {

const char* image_list()
{
    const char* images = std::getenv("KESTRIN_DISK_IMAGES");
    // An empty variable counts as unset, so the physical drives are used.
    return images && *images ? images : nullptr;
}

bool begins_riri(const SectorFile& drive)
{
    std::uint8_t sector[kSectorBytes];
    // A failed read makes the drive count as not a recorder's.
    return drive.read_at(0, sector, sizeof sector) && std::memcmp(sector, "RIRI", 4) == 0;
}

} // namespace

bool images_named()
{
    return image_list() != nullptr;
}

bool open_numbered_drive(int n, SectorFile* drive)
{
    const char* images = image_list();
    if (!images)
        return open_physical_drive(n, drive);
    // The list is split again on each call, so a change to the variable between calls is seen.
    const std::vector<std::string> paths = split_image_list(images);
    if (n < 0 || static_cast<std::size_t>(n) >= paths.size()) {
        // A number past the list answers like an absent drive, which ends the scan there.
        set_os_last_error(os_not_ready_error());
        return false;
    }
    return drive->open(paths[static_cast<std::size_t>(n)]);
}

RecorderDriveScan scan_recorder_drives()
{
    RecorderDriveScan scan;
    for (int n = 0; n < kMaxDisks; ++n) {
        SectorFile drive;
        if (!open_numbered_drive(n, &drive)) {
            // The error is read at once, before later calls can overwrite it.
            scan.stop_error = os_last_error();
            break;
        }
        ++scan.drives_opened;
        // A drive that fails this check goes out of scope here and is closed.
        if (begins_riri(drive))
            scan.disks.push_back(std::move(drive));
    }
    return scan;
}

} // namespace hullgate
