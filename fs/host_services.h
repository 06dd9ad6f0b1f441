// What a host hands to one file-system instance: raw sectors, the clock and
// a trace sink. Morvant fills it over Hullgate, Dornick over its own raw-disk
// layer, tests over a fault-injecting disk; the instance knows none of them.
#pragma once

#include "fs/packed_time.h"

#include <cstdint>

namespace riri {

constexpr int kMaxDisks = 32;

// Raw-disk error number of an input/output error.
constexpr int kDiskIoError = -5;

// The raw-disk library's description of the attached disks (272 bytes).
struct TqDiskInfo
{
    std::uint32_t disk_count;
    std::uint32_t controller_count; // two disk slots each
    std::uint32_t occupied_slots;   // bit k = slot k
    std::uint32_t reserved;
    std::uint64_t disk_sectors[kMaxDisks];
};
static_assert(sizeof(TqDiskInfo) == 272, "tq_disk_info is 272 bytes");

struct FsHost
{
    void* context;
    // 0 or the raw-disk error number (kDiskIoError for an I/O error).
    int (*disk_read)(void* context, std::uint16_t disk, std::uint16_t count, std::uint64_t sector,
                     void* buffer);
    // 0 (or -2, also success) or an error number.
    int (*disk_write)(void* context, std::uint16_t disk, std::uint16_t count, std::uint64_t sector,
                      const void* buffer);
    // Number of disks, negative on failure.
    int (*disk_getinfo)(void* context, TqDiskInfo* info);
    void (*disk_wakeup)(void* context, std::uint16_t disk);
    PackedTime (*local_time)(void* context);
    std::uint32_t (*tick_ms)(void* context);
    void (*sleep_ms)(void* context, std::uint32_t ms);
    // One finished line of text; null drops traces.
    void (*trace)(void* context, const char* text);
    // The calling thread's number in traces, told the host's way: one that
    // leaves what the host keeps per thread (its system error) as it was.
    // Null: the standard library's thread id.
    std::uint32_t (*thread_id)(void* context);
};

// Hooks a host may install (tq_fs_hooks); each is optional.
struct FsHooks
{
    void* context;
    void (*disk_wakeup)(void* context, std::uint16_t disk);
    void (*lock)(void* context);
    void (*unlock)(void* context);
    // data: 8192 bytes; bytes: in given, out bytes of whole valid frames.
    int (*file_verify)(void* context, std::uint8_t* data, std::uint32_t* bytes, int first_call);
};

} // namespace riri
