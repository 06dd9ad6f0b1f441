#include "platform/hullgate/file_disk_backend.h"
#include "platform/hullgate/system_disks.h"

#include <windows.h>
#include <winioctl.h>

#include <cstdio>

namespace hullgate {
namespace {

std::uint64_t drive_sectors(const SectorFile& drive)
{
    HANDLE h = reinterpret_cast<HANDLE>(drive.native_handle());
    GET_LENGTH_INFORMATION length = {};
    DWORD got = 0;
    if (DeviceIoControl(h, IOCTL_DISK_GET_LENGTH_INFO, nullptr, 0, &length, sizeof length, &got, nullptr))
        return static_cast<std::uint64_t>(length.Length.QuadPart) / kSectorBytes;
    DISK_GEOMETRY geometry = {};
    if (!DeviceIoControl(h, IOCTL_DISK_GET_DRIVE_GEOMETRY, nullptr, 0, &geometry, sizeof geometry, &got,
                         nullptr))
        return 0;
    return static_cast<std::uint64_t>(geometry.Cylinders.QuadPart) * geometry.TracksPerCylinder *
           geometry.SectorsPerTrack * geometry.BytesPerSector / kSectorBytes;
}

} // namespace

std::unique_ptr<DiskBackend> open_system_disks()
{
    auto backend = std::make_unique<FileDiskBackend>();
    for (int n = 0; n < kMaxDisks; ++n) {
        char path[32];
        std::snprintf(path, sizeof path, "\\\\.\\PhysicalDrive%d", n);
        SectorFile drive;
        if (!drive.open(path))
            continue;
        const std::uint64_t sectors = drive_sectors(drive);
        backend->add_disk(std::move(drive), sectors);
    }
    return backend;
}

} // namespace hullgate
