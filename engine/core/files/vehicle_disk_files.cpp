#include "engine/core/files/vehicle_disk_files.h"

#include <atomic>
#include <mutex>

#include "engine/base/debug_text.h"
#include "engine/core/files/system_files.h"

namespace engine {
namespace {

std::mutex& FileAccessLock()
{
    static std::mutex lock;
    return lock;
}

// Taken again by the same thread: the block pools lock inside tq_fopen.
std::recursive_mutex& DiskSystemLock()
{
    static std::recursive_mutex lock;
    return lock;
}

std::atomic<VehicleDiskSystem*> installed{nullptr};
std::atomic<bool> disk_ready{false};

// The files of no disk: every call fails.
class NoDiskFiles : public ByteStreamFiles
{
  public:
    void* Open(const char*) override { return nullptr; }
    void Close(void*) override {}
    std::uint32_t Read(void*, void*, std::uint32_t) override { return 0; }
    int Seek(void*, std::int32_t, int) override { return -1; }
    std::int32_t Tell(void*) override { return -1; }
};

// The raw disk and the file system rebuilt under the file system's own lock
// as well: a call on another thread that holds it finishes first, one after
// it finds the handles opened before answering as closed ones. The
// reason of a failure (when asked for) is taken before the lock goes,
// which may clear it.
bool BringUpHeld(VehicleDiskSystem& system, std::uint32_t* reason)
{
    std::lock_guard<std::recursive_mutex> hold(DiskSystemLock());
    const bool up = system.BringUp();
    if (!up && reason != nullptr)
        *reason = SystemLastError();
    return up;
}

} // namespace

void InstallVehicleDiskSystem(VehicleDiskSystem* system)
{
    std::lock_guard<std::mutex> guard(FileAccessLock());
    installed.store(system);
    disk_ready.store(false);
}

void* VehicleDiskOpen(const char* path)
{
    std::unique_lock<std::mutex> guard(FileAccessLock());
    VehicleDiskSystem* system = installed.load();
    if (system == nullptr)
        return nullptr;
    if (!disk_ready.load()) {
        std::uint32_t reason = 0;
        if (!BringUpHeld(*system, &reason)) {
            // The caller tells a missing disk by the raw-disk layer's error.
            guard.unlock();
            SetSystemLastError(reason);
            return nullptr;
        }
        disk_ready.store(true);
    }
    return system->Files().Open(path);
}

bool RestartVehicleDisk()
{
    std::lock_guard<std::mutex> guard(FileAccessLock());
    VehicleDiskSystem* system = installed.load();
    const bool up = system != nullptr && BringUpHeld(*system, nullptr);
    disk_ready.store(up);
    return up;
}

ByteStreamFiles& VehicleDiskFiles()
{
    static NoDiskFiles no_disk;
    VehicleDiskSystem* system = installed.load();
    return system ? system->Files() : no_disk;
}

void VehicleDiskWakeup()
{
    DebugText("hook_disk_wakeup\n");
    disk_ready.store(false);
}

void VehicleDiskLock()
{
    DiskSystemLock().lock();
}

void VehicleDiskUnlock()
{
    DiskSystemLock().unlock();
}

} // namespace engine
