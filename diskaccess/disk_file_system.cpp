/*
 * Builds the library's disk file system over its raw-disk layer and starts it, each start holding
 * startup_ and then the recursive fs_mutex_, always in that order. The host table's free functions
 * cast their context back to the raw layer, and the hook table's static members cast theirs back
 * to this object for locking, frame verification and wake-up. Open starts lazily while started_ is
 * 0, and the ClearFsInitFlag wake-up hook sets it back to 0 so the next Open restarts.
 */
#include "diskaccess/disk_file_system.h"

#include "diskaccess/debug_output.h"
#include "fs/file_sys_init.h"
#include "fs/tq_file.h"
#include "platform/hullgate/computer_clock.h"
#include "platform/hullgate/os_error.h"

#include <cstdio>

namespace dornick {
namespace {

RawDiskLayer& Raw(void* layer)
{
    return *static_cast<RawDiskLayer*>(layer);
}

int ReadSectors(void* layer, std::uint16_t disk, std::uint16_t count, std::uint64_t sector, void* buffer)
{
    return Raw(layer).Read(disk, count, sector, buffer);
}

int WriteSectors(void* layer, std::uint16_t disk, std::uint16_t count, std::uint64_t sector, const void* data)
{
    return Raw(layer).Write(disk, count, sector, data);
}

int DiskInfo(void* layer, riri::TqDiskInfo* info)
{
    return Raw(layer).GetInfo(info);
}

// The disks attached to a PC have no standby to leave.
void WakeUp(void*, std::uint16_t) {}

// FsTracePrint: at most 255 characters to the debugger.
void FsTracePrint(void*, const char* text)
{
    char line[256];
    // Copying through "%s" keeps any percent sign in the trace text from being read as a format
    // directive.
    std::snprintf(line, sizeof line, "%s", text);
    DebugOutput(line);
}

std::uint32_t TraceThreadId(void*)
{
    return DebugThreadId();
}

riri::FsHost HostOver(RawDiskLayer* raw)
{
    // The raw layer rides along as the context, which ReadSectors, WriteSectors and DiskInfo cast
    // back with Raw.
    return riri::FsHost{raw,
                        ReadSectors,
                        WriteSectors,
                        DiskInfo,
                        WakeUp,
                        hullgate::computer_local_time,
                        hullgate::computer_tick_ms,
                        hullgate::computer_sleep_ms,
                        FsTracePrint,
                        TraceThreadId};
}

DiskFileSystem& Self(void* self)
{
    return *static_cast<DiskFileSystem*>(self);
}

// The thread's system error across the mutex: taking or releasing it looks
// up its owner in thread-local storage, which clears the error, and a read
// that failed because the disk went away (55) must reach the caller.
class SystemErrorKept
{
  public:
    ~SystemErrorKept() { hullgate::set_os_last_error(error_); }

  private:
    // The error is read as the guard is made, before the mutex is touched, and written back by the
    // destructor after the lock or unlock has run.
    std::uint32_t error_ = hullgate::os_last_error();
};

} // namespace

// raw_ is declared before fs_, so the layer exists when fs_ takes its address; the lock hooks set
// here put every file-system call under fs_mutex_ before any start.
DiskFileSystem::DiskFileSystem() : fs_(HostOver(&raw_))
{
    riri::tq_set_lock_hooks(fs_, HooksWith(nullptr));
}

riri::FsHooks DiskFileSystem::HooksWith(void (*wake)(void*, std::uint16_t))
{
    riri::FsHooks hooks{};
    hooks.context = this;
    hooks.disk_wakeup = wake;
    hooks.lock = LockFileSystem;
    hooks.unlock = UnlockFileSystem;
    hooks.file_verify = VerifyFrameData;
    return hooks;
}

void DiskFileSystem::ClearFsInitFlag(void* self, std::uint16_t)
{
    // StartForSearch and the lazy start install this as the wake-up hook: when the file system
    // calls it, the next Open runs Restart again.
    Self(self).started_.store(0);
}

void DiskFileSystem::NoOpFsHook(void*, std::uint16_t) {}

void DiskFileSystem::LockFileSystem(void* self)
{
    const SystemErrorKept kept;
    Self(self).fs_mutex_.lock();
}

void DiskFileSystem::UnlockFileSystem(void* self)
{
    const SystemErrorKept kept;
    Self(self).fs_mutex_.unlock();
}

int DiskFileSystem::VerifyFrameData(void* self, std::uint8_t* data, std::uint32_t* len, int restart)
{
    return Self(self).verifier_.Verify(data, len, restart);
}

void DiskFileSystem::Restart(void (*wake)(void*, std::uint16_t))
{
    try {
        raw_.Init();
        riri::tq_set_fs_adapt(fs_, 1);
        std::uint32_t usable = 0;
        const riri::PackedTime no_shutdown_time = riri::kZeroTime;
        riri::tq_file_sys_init(fs_, &usable, &no_shutdown_time);
        // Setting the hooks after the init makes `wake` the wake-up hook in force once the file
        // system runs.
        riri::tq_set_lock_hooks(fs_, HooksWith(wake));
    } catch (...) {
        started_.store(0); // half started: the next open starts again
        throw;
    }
}

int DiskFileSystem::InitDisk()
{
    std::lock_guard<std::mutex> section(startup_);
    std::lock_guard<std::recursive_mutex> hold(fs_mutex_);
    // NoOpFsHook as the wake-up hook leaves started_ untouched, so a rescan neither sets nor
    // clears the lazy start.
    Restart(NoOpFsHook);
    return ScannedDiskCount();
}

int DiskFileSystem::StartForSearch()
{
    std::lock_guard<std::mutex> section(startup_);
    std::lock_guard<std::recursive_mutex> hold(fs_mutex_);
    // The pre-initialisation gets the lock and verifier hooks with no wake-up hook; Restart then
    // installs ClearFsInitFlag.
    riri::tq_file_sys_preinit(fs_, HooksWith(nullptr));
    Restart(ClearFsInitFlag);
    return ScannedDiskCount();
}

riri::TqHandle* DiskFileSystem::Open(const char* path, const char* mode)
{
    if (path == nullptr || mode == nullptr)
        return nullptr;
    riri::TqHandle* file = nullptr;
    std::uint32_t error = 0;
    {
        std::lock_guard<std::mutex> section(startup_);
        if (started_.load() == 0) {
            std::lock_guard<std::recursive_mutex> hold(fs_mutex_);
            // The flag is set before Restart, whose catch puts it back to 0 if it throws; startup_
            // keeps a second Open from starting at the same time.
            started_.store(1);
            Restart(ClearFsInitFlag);
        }
        file = riri::tq_fopen(fs_, path, mode);
        error = hullgate::os_last_error();
    }
    // Leaving the section may change it; a lost disk's 55 is the caller's.
    hullgate::set_os_last_error(error);
    return file;
}

} // namespace dornick
