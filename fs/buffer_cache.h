// One cache of 512 sector buffers for all metadata of an instance, in the
// manner of a classic Unix block buffer cache, with the mirrored-pair reads
// and writes of the key sectors.
#pragma once

#include <cstdint>

namespace riri {

struct FileSystem;

constexpr int kCacheBuffers = 512;
constexpr int kCacheHashChains = 256;

// Device: disk number in the low 16 bits, device type in the high 16.
using DeviceId = std::uint32_t;

inline std::uint16_t device_disk(DeviceId dev)
{
    return static_cast<std::uint16_t>(dev & 0xFFFF);
}
inline std::uint16_t device_type(DeviceId dev)
{
    return static_cast<std::uint16_t>(dev >> 16);
}

struct BufferHead
{
    DeviceId dev;
    std::uint64_t blocknr;
    std::uint8_t uptodate;
    std::uint8_t dirty;
    std::uint8_t count;
    BufferHead* hash_prev;
    BufferHead* hash_next;
    BufferHead* list_prev;
    BufferHead* list_next;
    std::uint8_t* data;
};

struct BufferCache
{
    BufferHead heads[kCacheBuffers];
    BufferHead* chains[kCacheHashChains];
    BufferHead* list_head;
    std::uint8_t data[kCacheBuffers][512];
};

void buffer_init(FileSystem& fs);

// report: report every failed read (otherwise only I/O errors).
BufferHead* getblk(FileSystem& fs, DeviceId dev, std::uint64_t block, bool report);
BufferHead* bread(FileSystem& fs, DeviceId dev, std::uint64_t block);
BufferHead* bread_quiet(FileSystem& fs, DeviceId dev, std::uint64_t block);
void brelse(FileSystem& fs, BufferHead* bh);
// False when the device refused the write (reported all the same).
bool bwrite(FileSystem& fs, BufferHead* bh);
inline void mark_dirty(BufferHead* bh)
{
    bh->dirty = 1;
}
void sync_dev(FileSystem& fs, DeviceId dev);
void sync_all_dev(FileSystem& fs);

// Mirrored key sectors (pds, pdp, temp sector, disk log header).
BufferHead* bread_multi2(FileSystem& fs, DeviceId dev, std::uint64_t primary, std::uint64_t mirror);
// kFsOk when both sectors of the pair reached the disk, else kFsWriteFailed.
int keydata_write(FileSystem& fs, DeviceId dev, std::uint64_t primary, std::uint64_t mirror, BufferHead* bh);

// Straight transfers past the cache: 0, or non-zero on failure.
int bread_multi(FileSystem& fs, DeviceId dev, std::uint16_t count, std::uint64_t block, void* to);
int bread_multi_quiet(FileSystem& fs, DeviceId dev, std::uint16_t count, std::uint64_t block, void* to);
int bwrite_multi(FileSystem& fs, DeviceId dev, std::uint16_t count, std::uint64_t block, const void* from);

// Trace of every buffer and a leak check; returns the buffers on the list.
int dump_buffers(FileSystem& fs);

} // namespace riri
