/*
 * Opens, closes and bounds files in a partition's player area, whose first sector is a directory.
 * That sector holds a signature, an entry count at byte 16 and up to 17 entries of 28 bytes. Each
 * entry holds a name, a size at entry byte 20 and, at entry byte 24, a byte offset counted from
 * the directory sector. Opening reads that sector through the buffer cache and sets the handle's
 * area sector and size. After writing, close_player_file stores the final size back into the entry
 * whose start sector matches the handle.
 */
#include "fs/tq_player_area.h"

#include "fs/buffer_cache.h"
#include "fs/disk_layout.h"
#include "fs/driver_table.h"
#include "fs/file_system.h"
#include "fs/le_bytes.h"
#include "fs/tq_handle.h"

#include <algorithm>
#include <cstring>

namespace riri {
namespace {

constexpr char kSignature[] = "PLAYER2.0";
constexpr std::uint32_t kCountOffset = 16;
constexpr std::uint32_t kFirstEntry = 20;
constexpr std::uint32_t kEntrySize = 28;
constexpr std::uint32_t kEntryPlaces = 17;
constexpr std::uint32_t kNameSize = 20;

// Entry i starts at byte 20 + 28·i, so the last place (i = 16) ends at byte 496.
std::uint8_t* entry(std::uint8_t* sector, std::uint32_t i)
{
    return sector + kFirstEntry + i * kEntrySize;
}

// At most 19 bytes are compared, and a name of 20 or more characters never matches.
bool name_is(const std::uint8_t* e, const char* name)
{
    return std::strncmp(reinterpret_cast<const char*>(e), name, kNameSize - 1) == 0 &&
           std::strlen(name) < kNameSize;
}

std::uint64_t directory_sector(const Driver& d)
{
    return driver_sector(d, d.pdp.player_off);
}

bool area_present(const Driver& d)
{
    return d.pdp.player_off != 0 && d.pdp.player_sectors != 0;
}

bool find_for_reading(FileSystem& fs, TqHandle& h, std::uint8_t* sector, const char* name)
{
    // All 17 places are searched, not only the first count of them.
    for (std::uint32_t i = 0; i < kEntryPlaces; ++i) {
        const std::uint8_t* e = entry(sector, i);
        if (!name_is(e, name))
            continue;
        // The stored byte offset is turned into a whole sector count, so a file is reached from
        // the start of its sector.
        h.area_sector = directory_sector(*h.driver) + load_u32(e + 24) / kSectorSize;
        h.size = load_u32(e + 20);
        return true;
    }
    fs_trace(fs, "No such file!\n");
    return false;
}

// The new file goes after the last one; an existing name empties the directory first.
bool add_for_writing(FileSystem& fs, TqHandle& h, BufferHead* bh, const char* name)
{
    std::uint8_t* sector = bh->data;
    // A missing signature zeroes only the 20-byte header, so count reads as 0 while old entry
    // bytes stay until they are overwritten.
    if (std::strncmp(reinterpret_cast<const char*>(sector), kSignature, sizeof kSignature) != 0) {
        std::memset(sector, 0, kFirstEntry);
        std::memcpy(sector, kSignature, sizeof kSignature);
        mark_dirty(bh);
    }
    // Clamped to 17 so a larger stored count cannot index past the last entry place.
    std::uint32_t count = std::min(load_u32(sector + kCountOffset), kEntryPlaces);
    // A name already present sets count to 0, which also ends the loop; the new entry then goes
    // into place 0, and the count becomes 1.
    for (std::uint32_t i = 0; i < count; ++i)
        if (name_is(entry(sector, i), name))
            count = 0;
    if (count == kEntryPlaces || std::strlen(name) >= kNameSize) {
        fs_trace(fs, "No such file!\n");
        return false;
    }
    // With no earlier entry, the file starts right after the directory sector.
    std::uint32_t offset = kSectorSize;
    if (count > 0) {
        const std::uint8_t* before = entry(sector, count - 1);
        const std::uint64_t end = static_cast<std::uint64_t>(load_u32(before + 24)) + load_u32(before + 20);
        // With S the sector size, a previous end of 3S+10 gives 4S, and an end of exactly 3S also
        // gives 4S. The result is capped at the area's end.
        offset = static_cast<std::uint32_t>(std::min<std::uint64_t>(
            (end / kSectorSize + 1) * kSectorSize, h.driver->pdp.player_sectors * kSectorSize));
    }
    std::uint8_t* e = entry(sector, count);
    std::memset(e, 0, kEntrySize);
    std::memcpy(e, name, std::strlen(name));
    store_u32(e + 24, offset);
    store_u32(sector + kCountOffset, count + 1);
    mark_dirty(bh);
    h.area_sector = directory_sector(*h.driver) + offset / kSectorSize;
    h.size = 0;
    return true;
}

} // namespace

bool open_player_file(FileSystem& fs, TqHandle& h, const char* name)
{
    if (!area_present(*h.driver)) {
        fs_trace(fs, "No such directory!\n");
        return false;
    }
    BufferHead* bh = bread(fs, driver_disk(*h.driver), directory_sector(*h.driver));
    if (bh == nullptr) {
        fs_trace(fs, "No such directory!\n");
        return false;
    }
    bool opened;
    if (h.mode == kTqRead) {
        const bool signed_area =
            std::strncmp(reinterpret_cast<const char*>(bh->data), kSignature, sizeof kSignature) == 0;
        if (!signed_area)
            fs_trace(fs, "No such directory!\n");
        opened = signed_area && find_for_reading(fs, h, bh->data, name);
    } else {
        opened = add_for_writing(fs, h, bh, name);
        // The directory sector is written back whether or not the entry was added.
        bwrite(fs, bh);
    }
    brelse(fs, bh);
    return opened;
}

void close_player_file(FileSystem& fs, TqHandle& h)
{
    BufferHead* bh = bread(fs, driver_disk(*h.driver), directory_sector(*h.driver));
    if (bh == nullptr)
        return;
    for (std::uint32_t i = 0; i < kEntryPlaces; ++i) {
        std::uint8_t* e = entry(bh->data, i);
        // Matches by start sector only; the first entry that starts at the handle's sector
        // receives the size.
        if (directory_sector(*h.driver) + load_u32(e + 24) / kSectorSize != h.area_sector)
            continue;
        store_u32(e + 20, h.size);
        mark_dirty(bh);
        bwrite(fs, bh);
        break;
    }
    brelse(fs, bh);
}

std::uint32_t player_area_room(const TqHandle& h)
{
    const Driver& d = *h.driver;
    // An absolute sector just past the area; the room is measured from the handle's absolute byte
    // and capped at 32 bits.
    const std::uint64_t area_end = directory_sector(d) + d.pdp.player_sectors;
    const std::uint64_t at = h.area_sector * kSectorSize + h.position;
    return at >= area_end * kSectorSize ? 0
                                        : static_cast<std::uint32_t>(std::min<std::uint64_t>(
                                              area_end * kSectorSize - at, 0xFFFFFFFFu));
}

} // namespace riri
