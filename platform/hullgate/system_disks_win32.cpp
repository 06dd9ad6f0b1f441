/*
 * Opens the PC's physical drives by number and measures them in 512-byte sectors, asking the
 * device first and falling back to the file's size.
 */
#include "platform/hullgate/system_disks.h"

#include <windows.h>
#include <winioctl.h>

#include <cstdio>

namespace hullgate {

bool open_physical_drive(int n, SectorFile* drive)
{
    char path[32];
    // Drive 2, for example, becomes \\.\PhysicalDrive2.
    std::snprintf(path, sizeof path, "\\\\.\\PhysicalDrive%d", n);
    return drive->open(path);
}

std::uint64_t drive_sectors(const SectorFile& drive)
{
    HANDLE h = reinterpret_cast<HANDLE>(drive.native_handle());
    DWORD got = 0;
    DISK_GEOMETRY geometry = {};
    // Geometry gives cylinders × tracks × sectors per track: 1000 × 255 × 63 gives 16,065,000
    // sectors.
    if (DeviceIoControl(h, IOCTL_DISK_GET_DRIVE_GEOMETRY, nullptr, 0, &geometry, sizeof geometry, &got,
                        nullptr))
        return static_cast<std::uint64_t>(geometry.Cylinders.QuadPart) * geometry.TracksPerCylinder *
               geometry.SectorsPerTrack;
    GET_LENGTH_INFORMATION length = {};
    // Used when the geometry query fails.
    if (DeviceIoControl(h, IOCTL_DISK_GET_LENGTH_INFO, nullptr, 0, &length, sizeof length, &got, nullptr))
        return static_cast<std::uint64_t>(length.Length.QuadPart) / kSectorBytes;
    // A plain image file answers neither query, so its byte size divided by 512 is used.
    return drive.size() / kSectorBytes;
}

} // namespace hullgate
