// Which drives are the recorder's disks, and their numbers. Hullgate and the
// disk-access library's own raw-disk layer both find disks this way, so a
// vehicle-disk path names the same disk in both.
#pragma once

#include "platform/hullgate/sector_file.h"

#include <cstdint>
#include <vector>

namespace hullgate {

// Drive n is the n-th image of KESTRIN_DISK_IMAGES when that is set (the
// test seam), else the PC's drive n.
bool images_named();
bool open_numbered_drive(int n, SectorFile* drive);

struct RecorderDriveScan
{
    std::vector<SectorFile> disks; // disk 0, 1, ... in drive order
    int drives_opened = 0;
    std::uint32_t stop_error = 0; // the system's error of the drive that ended the scan
};

// Drives 0, 1, ... up to 31: the scan ends at the first drive that does not
// open; a drive whose sector 0 does not begin "RIRI" (or cannot be read) is
// closed and passed over.
RecorderDriveScan scan_recorder_drives();

} // namespace hullgate
