// One instance of the file system. Everything an instance changes lives
// here, so Morvant and Dornick each run their own over the same disks.
#pragma once

#include "fs/block_pool.h"
#include "fs/buffer_cache.h"
#include "fs/driver.h"
#include "fs/host_services.h"
#include "fs/tq_handle.h"

#include <cstdint>

namespace riri {

struct FileSystem
{
    explicit FileSystem(const FsHost& services);
    FileSystem(const FileSystem&) = delete;
    FileSystem& operator=(const FileSystem&) = delete;

    FsHost host;
    FsHooks hooks{};
    TqDiskInfo disk_info{};
    std::uint32_t disk_count = 0;
    PackedTime shutdown_time = 0;
    std::uint32_t handle_generation = 0;
    // Sequence of new files within one second (repeat_no); wraps at 256.
    std::uint8_t file_counter = 0;
    // A disk error raised while a record is written must not append another
    // record into the one being written.
    bool appending_hddlog = false;
    BufferCache cache;
    Driver drivers[kDriverSlots];
    // Head of each type's ring (the partition that records), or kNoDriver.
    int work_driver[kDriverTypeCount];
    std::uint32_t type_driver_count[kDriverTypeCount];
    FsBlockPool large_pool;
    FsBlockPool small_pool;
    // The file interface: its handles and the adapt flag.
    TqHandle handles[kTqHandleCount];
    int fs_adapt = 0;
};

// The host's lock hook now and, at the end of scope, the unlock hook that
// goes with it, both as installed when the bracket began: a bracket that
// took no lock releases none, whatever a restart installs meanwhile. Every
// interface call and the block pools run inside one.
class TqLock
{
  public:
    explicit TqLock(FileSystem& fs);
    ~TqLock();
    TqLock(const TqLock&) = delete;
    TqLock& operator=(const TqLock&) = delete;

  private:
    void* context_;
    void (*unlock_)(void* context);
};

// printf-style trace through the host's sink.
void fs_trace(FileSystem& fs, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

} // namespace riri
