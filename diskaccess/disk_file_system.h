// The library's own instance of the disk file system over its raw-disk
// layer, and the ways it is started: a rescan for DC_InitDisk, the search's
// start with the frame verifier, and the lazy start of the first open.
// Every start holds the start-up section and the file-system mutex for its
// whole run, so a rescan never closes disks under a running file-system
// operation; every file-system operation runs under the mutex through the
// lock hooks, which every hook table carries from construction on. A file
// opened before a start answers as a closed one after it.
#pragma once

#include "diskaccess/frame_verifier.h"
#include "diskaccess/raw_disk_layer.h"
#include "fs/file_system.h"

#include <atomic>
#include <mutex>

namespace riri {
struct TqHandle;
}

namespace dornick {

class DiskFileSystem
{
  public:
    DiskFileSystem();
    DiskFileSystem(const DiskFileSystem&) = delete;
    DiskFileSystem& operator=(const DiskFileSystem&) = delete;

    // DC_InitDisk: rescan and restart, no wake-up hook; the disks found.
    int InitDisk();
    // The search's start: rescan and restart with the frame verifier; the
    // disks found.
    int StartForSearch();
    // Starts the file system unless a lazy start already runs it, then opens
    // the path (tq_fopen); null when it does not open.
    riri::TqHandle* Open(const char* path, const char* mode);

    riri::FileSystem& fs() { return fs_; }
    // Holds the file-system mutex, for the calls that take no lock of their own.
    std::unique_lock<std::recursive_mutex> Hold() { return std::unique_lock<std::recursive_mutex>(fs_mutex_); }
    // The disks of the last scan made by any start; read under Hold().
    int ScannedDiskCount() const { return raw_.DiskCount(); }
    bool LazilyStarted() const { return started_.load() != 0; }

  private:
    static void ClearFsInitFlag(void* self, std::uint16_t disk);
    static void NoOpFsHook(void* self, std::uint16_t disk);
    static void LockFileSystem(void* self);
    static void UnlockFileSystem(void* self);
    static int VerifyFrameData(void* self, std::uint8_t* data, std::uint32_t* len, int restart);

    // The lock pair and the frame verifier, with `wake` as the wake-up hook.
    riri::FsHooks HooksWith(void (*wake)(void*, std::uint16_t));
    // ide_init, adapt mode 1, tq_file_sys_init and the lock hooks with `wake`.
    void Restart(void (*wake)(void*, std::uint16_t));

    RawDiskLayer raw_;
    riri::FileSystem fs_;
    FrameVerifier verifier_;
    std::mutex startup_;
    std::recursive_mutex fs_mutex_;
    std::atomic<int> started_{0};
};

} // namespace dornick
