// Starting an instance: the hooks its host installs and the walk over the
// attached disks that loads their partitions into the driver table.
#pragma once

#include "fs/host_services.h"

#include <cstdint>

namespace riri {

struct FileSystem;

// Frees every slot, empties the cache and stores the hooks; 0. The host
// holds its lock around it, as around tq_file_sys_init.
int tq_file_sys_preinit(FileSystem& fs, const FsHooks& hooks);
// Wake-up, lock and unlock; the custom file verify stays as it was. A host
// whose calls run on several threads installs its lock pair before the
// first call and hands in the same pair from then on.
void tq_set_lock_hooks(FileSystem& fs, const FsHooks& hooks);

// 0, or 7 when no usable driver exists. shutdown: zero when unknown.
int tq_file_sys_init(FileSystem& fs, std::uint32_t* usable, const PackedTime* shutdown);

} // namespace riri
