/*
 * Routes sector reads and writes through a table indexed by the device type carried in a DeviceId,
 * with the disk taken from the same id. Type 0 is the only entry, and its functions forward to the
 * host's disk_read and disk_write callbacks. They first refuse a disk number at or above
 * fs.disk_count, and a callback that is not set.
 */
#include "fs/raw_disk.h"

#include "fs/file_system.h"

namespace riri {
namespace {

// A host write may return -2, which also means success; tq_disk_write maps it to 0.
constexpr int kWriteAlsoSucceeded = -2;

struct DeviceType
{
    int (*read)(FileSystem&, std::uint16_t, std::uint16_t, std::uint64_t, void*);
    int (*write)(FileSystem&, std::uint16_t, std::uint16_t, std::uint64_t, const void*);
};

// The position in this table is the device type number.
constexpr DeviceType kDeviceTypes[] = {
    {tq_disk_read, tq_disk_write},
};

const DeviceType* find_type(DeviceId dev)
{
    const std::uint16_t type = device_type(dev);
    // A type beyond the table yields null, which the callers turn into kDiskIoError.
    return type < sizeof kDeviceTypes / sizeof kDeviceTypes[0] ? &kDeviceTypes[type] : nullptr;
}

// A disk number the raw layer never reported is refused here, before it
// reaches the host.
bool known_disk(const FileSystem& fs, std::uint16_t disk)
{
    return disk < fs.disk_count;
}

} // namespace

int tq_disk_read(FileSystem& fs, std::uint16_t disk, std::uint16_t count, std::uint64_t sector, void* buffer)
{
    if (!known_disk(fs, disk) || !fs.host.disk_read)
        return kDiskIoError;
    return fs.host.disk_read(fs.host.context, disk, count, sector, buffer);
}

int tq_disk_write(FileSystem& fs, std::uint16_t disk, std::uint16_t count, std::uint64_t sector,
                  const void* buffer)
{
    if (!known_disk(fs, disk) || !fs.host.disk_write)
        return kDiskIoError;
    const int result = fs.host.disk_write(fs.host.context, disk, count, sector, buffer);
    // Every other host result, success or error, is passed through unchanged.
    return result == kWriteAlsoSucceeded ? 0 : result;
}

int device_read(FileSystem& fs, DeviceId dev, std::uint16_t count, std::uint64_t block, void* buffer)
{
    const DeviceType* type = find_type(dev);
    return type ? type->read(fs, device_disk(dev), count, block, buffer) : kDiskIoError;
}

int device_write(FileSystem& fs, DeviceId dev, std::uint16_t count, std::uint64_t block, const void* buffer)
{
    const DeviceType* type = find_type(dev);
    return type ? type->write(fs, device_disk(dev), count, block, buffer) : kDiskIoError;
}

} // namespace riri
