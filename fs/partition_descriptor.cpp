/*
 * Reads, checks and writes the partition descriptor that lists up to four partitions of a disk.
 * check_disk_ver reads the descriptor with bread_multi2, given sector 30 and its mirror 62, plus
 * the magic sector, and disk_version_state reduces both to one DiskVersionState.
 * tq_read_partitions decodes entries only when that state is kDiskValid. tq_write_partitions edits
 * a copy of sector 30 and hands it to keydata_write with both sector numbers. When the disk had no
 * valid descriptor, it builds a fresh one with ext flag 3 and writes the disk magic afterwards,
 * because that flag makes validity depend on the magic.
 */
#include "fs/partition_descriptor.h"

#include "fs/buffer_cache.h"
#include "fs/disk_layout.h"
#include "fs/file_system.h"
#include "fs/fs_result.h"
#include "fs/le_bytes.h"

#include <cstring>

namespace riri {
namespace {

// Byte offsets of the descriptor header words. The check flag sits at 308, just past the last
// entry: entry 3 spans 264 to 327, and its last field used, the size at +36, ends at 308.
constexpr std::uint32_t kVersionAt = 40;
constexpr std::uint32_t kSubVersionAt = 44;
constexpr std::uint32_t kExtFlagAt = 48;
constexpr std::uint32_t kCheckFlagAt = 308;
constexpr std::uint32_t kEntriesAt = 72;
constexpr std::uint32_t kEntryStride = 64;

// Partition entry fields.
constexpr std::uint32_t kPdpSectorAt = 0;
// Old-layout end of the partition. It is read only for an entry with no successor entry, and
// multiplied by kOldEndUnit.
constexpr std::uint32_t kOldEndAt = 16; // units of 4096 sectors
constexpr std::uint32_t kPresentAt = 20;
constexpr std::uint32_t kStartAt = 28;
constexpr std::uint32_t kSizeAt = 36;
constexpr std::uint64_t kOldEndUnit = 4096;

constexpr std::uint32_t kVersion = 3;
constexpr std::uint32_t kSubVersion = 1;

// Entry i begins 72 + 64 * i bytes into the descriptor. Entry 2, for example, begins at 200.
const std::uint8_t* entry_at(const std::uint8_t* pds, int i)
{
    return pds + kEntriesAt + kEntryStride * i;
}

// Old layout: +0 is the absolute sector of the pdp (start + 34).
TqPartitionEntry decode_old_layout(const std::uint8_t* pds, int i)
{
    const std::uint64_t pdp_sector = load_u32(entry_at(pds, i) + kPdpSectorAt);
    // A pdp sector below kPdpSector cannot place a partition start, so the entry comes out empty.
    if (pdp_sector < kPdpSector)
        return TqPartitionEntry{0, 0};
    const std::uint64_t start = pdp_sector - kPdpSector;
    std::uint64_t end;
    const std::uint64_t next_pdp_sector = i < kPartitionsPerDisk - 1 ? load_u32(entry_at(pds, i + 1)) : 0;
    if (next_pdp_sector != 0)
        end = next_pdp_sector - kPdpSector;
    else
        end = load_u32(entry_at(pds, i) + kOldEndAt) * kOldEndUnit;
    // An end at or before the start yields an empty entry rather than a wrapped size.
    return end > start ? TqPartitionEntry{start, end - start} : TqPartitionEntry{0, 0};
}

constexpr std::uint32_t kDescriptorBytes = 312;

// Half-open ranges, with empty entries never overlapping. Example: {0,100} and {100,50} only
// touch, since 100 < 100 is false.
bool overlap(const TqPartitionEntry& a, const TqPartitionEntry& b)
{
    return a.sectors != 0 && b.sectors != 0 && b.start < a.start + a.sectors && a.start < b.start + b.sectors;
}

// Checks every ordered pair except an entry with itself, so any one intersection among the four
// refuses the whole table.
bool any_overlap(const TqPartitionEntry entries[4])
{
    for (int i = 0; i < kPartitionsPerDisk; ++i)
        for (int j = 0; j < kPartitionsPerDisk; ++j)
            if (i != j && overlap(entries[i], entries[j]))
                return true;
    return false;
}

// Zeroes all 312 bytes, so a new descriptor keeps nothing of the old sector, then sets version
// 3.1, ext flag 3 and the check flag.
void new_descriptor(std::uint8_t* pds)
{
    std::memset(pds, 0, kDescriptorBytes);
    store_u32(pds + kVersionAt, kVersion);
    store_u32(pds + kSubVersionAt, kSubVersion);
    store_u32(pds + kExtFlagAt, 3);
    store_u32(pds + kCheckFlagAt, kCheckFlag);
}

// A new descriptor is only valid together with the magic of sector 0.
int write_disk_magic(FileSystem& fs, std::uint16_t disk)
{
    // Clears the whole magic sector before copying the magic to its front, so nothing else
    // survives in that sector.
    BufferHead* bh = bread(fs, disk, kMagicSector);
    if (!bh)
        return kFsNoBuffer;
    std::memset(bh->data, 0, kSectorSize);
    std::memcpy(bh->data, kDiskMagic, sizeof kDiskMagic);
    mark_dirty(bh);
    bwrite(fs, bh);
    brelse(fs, bh);
    return kFsOk;
}

} // namespace

// The tests run in a fixed order. A wrong version is invalid. Ext flag 0 means no table, even
// without a check flag. A wrong check flag is invalid. Flag 2 is valid on its own, and flag 3 is
// valid only with the magic in sector 0.
DiskVersionState disk_version_state(const std::uint8_t* pds, const std::uint8_t* sector0)
{
    if (load_u32(pds + kVersionAt) != kVersion || load_u32(pds + kSubVersionAt) != kSubVersion)
        return kDiskInvalid;
    const std::uint32_t ext_flag = load_u32(pds + kExtFlagAt);
    if (ext_flag == 0)
        return kDiskNoTable;
    if (load_u32(pds + kCheckFlagAt) != kCheckFlag)
        return kDiskInvalid;
    if (ext_flag == 2)
        return kDiskValid;
    if (ext_flag == 3)
        return std::memcmp(sector0, kDiskMagic, sizeof kDiskMagic) == 0 ? kDiskValid : kDiskInvalid;
    return kDiskUnknownExtFlag;
}

// New-layout start and size are u64 words at +28 and +36. The old layout is decoded only when the
// present word is set but the size is 0. An entry with neither keeps its stored start with 0
// sectors, which counts as no partition.
void decode_partition_entries(const std::uint8_t* pds, TqPartitionEntry entries[4])
{
    for (int i = 0; i < kPartitionsPerDisk; ++i) {
        const std::uint8_t* e = entry_at(pds, i);
        entries[i] = TqPartitionEntry{load_u64(e + kStartAt), load_u64(e + kSizeAt)};
        if (load_u32(e + kPresentAt) != 0 && entries[i].sectors == 0)
            entries[i] = decode_old_layout(pds, i);
    }
}

int check_disk_ver(FileSystem& fs, std::uint16_t disk, std::uint32_t* state)
{
    BufferHead* pds = bread_multi2(fs, disk, kDescriptorSector, kDescriptorMirrorSector);
    if (!pds) {
        fs_trace(fs, "check_disk_ver::DISK_NO_BUFFER\n");
        return kFsNoBuffer;
    }
    // An unreadable magic sector leaves this buffer zeroed instead of failing the call. Only an
    // unreadable descriptor makes check_disk_ver fail.
    std::uint8_t sector0[sizeof kDiskMagic] = {};
    if (BufferHead* magic = bread(fs, disk, kMagicSector)) {
        std::memcpy(sector0, magic->data, sizeof sector0);
        brelse(fs, magic);
    }
    *state = disk_version_state(pds->data, sector0);
    brelse(fs, pds);
    return kFsOk;
}

int tq_read_partitions(FileSystem& fs, std::uint16_t disk, TqPartitionEntry entries[4])
{
    // The descriptor is read once inside check_disk_ver and again below for decoding. Any failure
    // of the check is reported as kFsNoBuffer, and any state other than kDiskValid as
    // kFsBadArgument.
    std::uint32_t state = kDiskInvalid;
    const int result = check_disk_ver(fs, disk, &state);
    if (result != kFsOk) {
        fs_trace(fs, "tq_read_partitions::DISK_NO_BUFFER\n");
        return kFsNoBuffer;
    }
    if (state != kDiskValid) {
        fs_trace(fs, "tq_read_partitions:error:ver:%u\n", state);
        return kFsBadArgument;
    }
    BufferHead* pds = bread_multi2(fs, disk, kDescriptorSector, kDescriptorMirrorSector);
    if (!pds)
        return kFsNoBuffer;
    decode_partition_entries(pds->data, entries);
    brelse(fs, pds);
    return kFsOk;
}

int tq_write_partitions(FileSystem& fs, std::uint16_t disk, const TqPartitionEntry entries[4])
{
    // Only the primary sector 30 serves as the base of the edit, and the entries are changed in a
    // local copy first. If this sector cannot be read, nothing is written.
    BufferHead* bh = bread(fs, disk, kDescriptorSector);
    if (!bh)
        return kFsNoBuffer;
    std::uint8_t pds[kDescriptorBytes];
    std::memcpy(pds, bh->data, kDescriptorBytes);
    std::uint32_t state = kDiskInvalid;
    // A failed check and any state other than valid are treated alike: the old descriptor bytes
    // are replaced by a fresh one.
    const bool is_new = check_disk_ver(fs, disk, &state) != kFsOk || state != kDiskValid;
    if (is_new)
        new_descriptor(pds);
    if (any_overlap(entries)) {
        brelse(fs, bh);
        fs_trace(fs, "tq_write_partitions, partition range overlaped.\n");
        return kFsBadArgument;
    }
    // All four entries are rewritten in the new layout, each marked present with pdp sector
    // kPdpSector. An empty entry 0 to 2 therefore reads back through the old layout as start 0 and
    // end 0, because its successor's pdp sector equals kPdpSector.
    for (int i = 0; i < kPartitionsPerDisk; ++i) {
        std::uint8_t* e = pds + kEntriesAt + kEntryStride * i;
        store_u32(e + kPdpSectorAt, kPdpSector);
        store_u64(e + kStartAt, entries[i].start);
        store_u64(e + kSizeAt, entries[i].sectors);
        store_u32(e + kPresentAt, 1);
    }
    std::memcpy(bh->data, pds, kDescriptorBytes);
    const int written = keydata_write(fs, disk, kDescriptorSector, kDescriptorMirrorSector, bh);
    if (written != kFsOk)
        return written;
    // The magic follows the descriptor write and only for a fresh descriptor. An existing valid
    // descriptor keeps whatever sector 0 holds.
    return is_new ? write_disk_magic(fs, disk) : kFsOk;
}

} // namespace riri
