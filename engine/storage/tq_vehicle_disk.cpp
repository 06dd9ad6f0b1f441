#include "engine/storage/tq_vehicle_disk.h"

#include "fs/file_sys_init.h"
#include "fs/file_system.h"
#include "fs/tq_file.h"
#include "platform/hullgate/hullgate.h"
#include "platform/hullgate/hullgate_fs_host.h"

namespace storage {
namespace {

void WakeupHook(void*, std::uint16_t)
{
    engine::VehicleDiskWakeup();
}

void LockHook(void*)
{
    engine::VehicleDiskLock();
}

void UnlockHook(void*)
{
    engine::VehicleDiskUnlock();
}

riri::FsHooks FileAccessHooks()
{
    riri::FsHooks hooks{};
    hooks.disk_wakeup = WakeupHook;
    hooks.lock = LockHook;
    hooks.unlock = UnlockHook;
    return hooks;
}

} // namespace

// The lock pair is in place before any thread calls in, so a bring-up
// writes nothing that a call on another thread reads before it locks.
TqVehicleDisk::TqVehicleDisk(riri::FileSystem& fs, RawDiskInit raw_disk_init)
    : fs_(fs), files_(&fs), raw_disk_init_(raw_disk_init)
{
    riri::tq_set_lock_hooks(fs_, FileAccessHooks());
}

bool TqVehicleDisk::BringUp()
{
    if (raw_disk_init_() < 0)
        return false;
    riri::tq_set_fs_adapt(fs_, 1);
    std::uint32_t usable = 0;
    const riri::PackedTime shutdown = riri::kZeroTime;
    riri::tq_file_sys_init(fs_, &usable, &shutdown);
    riri::tq_set_lock_hooks(fs_, FileAccessHooks());
    return true;
}

int HullgateDiskInit()
{
    return ide_init();
}

riri::FileSystem& EngineFileSystem()
{
    static riri::FileSystem fs(hullgate::hullgate_fs_host(nullptr));
    return fs;
}

} // namespace storage
