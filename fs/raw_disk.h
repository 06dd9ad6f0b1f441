// The raw sector read and write of device type 0, and the table of device
// types that the cache and the file operations go through.
#pragma once

#include "fs/buffer_cache.h"

#include <cstdint>

namespace riri {

// 0 or the raw-disk error number.
int tq_disk_read(FileSystem& fs, std::uint16_t disk, std::uint16_t count, std::uint64_t sector, void* buffer);
// 0 or the error number; the raw layer's -2 counts as success.
int tq_disk_write(FileSystem& fs, std::uint16_t disk, std::uint16_t count, std::uint64_t sector,
                  const void* buffer);

// By the device type of `dev`; an unknown type fails like an I/O error.
int device_read(FileSystem& fs, DeviceId dev, std::uint16_t count, std::uint64_t block, void* buffer);
int device_write(FileSystem& fs, DeviceId dev, std::uint16_t count, std::uint64_t block, const void* buffer);

} // namespace riri
