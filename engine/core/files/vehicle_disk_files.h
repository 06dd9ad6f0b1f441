// The vehicle-disk kind of the file access: the disk file system's tq_*
// calls, behind a seam that the file-system interface fills in. The first
// open brings the raw disk and the file system up, once, under the
// file-access lock and the disk-system lock that the file system's own
// calls take through the hooks; a disk wake-up notice makes the next open
// do it again.
#pragma once

#include "engine/core/files/byte_stream_files.h"

namespace engine {

class VehicleDiskSystem
{
  public:
    virtual ~VehicleDiskSystem() = default;
    // ide_init, tq_set_fs_adapt(1), tq_file_sys_init with the zero shutdown
    // time, tq_set_lock_hooks(VehicleDiskWakeup, VehicleDiskLock,
    // VehicleDiskUnlock), called with the disk-system lock held. False when
    // the raw disk cannot be initialised. An implementation whose calls run
    // on several threads installs the same hooks when it is made.
    virtual bool BringUp() = 0;
    // The disk's files, which the file access calls directly.
    virtual ByteStreamFiles& Files() = 0;
};

// Null removes it; opens then fail.
void InstallVehicleDiskSystem(VehicleDiskSystem* system);

void* VehicleDiskOpen(const char* path);

// PLAY_InitDisk: the file system brought up again at once, under the same
// locks and with the same hooks as the first open; that open then finds the
// disk ready. A read that began before finishes first; a handle opened
// before answers as a closed one after it. False without a system or when
// the raw disk fails.
bool RestartVehicleDisk();
// The installed system's files; without one every call fails.
ByteStreamFiles& VehicleDiskFiles();

// The three hooks handed to the file system.
void VehicleDiskWakeup();
void VehicleDiskLock();
void VehicleDiskUnlock();

} // namespace engine
