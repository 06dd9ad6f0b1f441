// Mounting one partition: loading its pdp, checking that its metadata region
// reads, repairing it after a power loss and building its time sections.
#pragma once

#include <cstdint>

namespace riri {

struct FileSystem;

// 0 mounted (also with an error flag left on the driver); -1 failed.
int tq_fs_mount(FileSystem& fs, std::uint16_t disk, std::uint32_t partition);

} // namespace riri
