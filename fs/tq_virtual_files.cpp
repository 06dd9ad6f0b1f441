/*
 * Serves the paths that name no recording. A marker found anywhere in the path picks the kind.
 * open_virtual_file then finds the partition from the "/ide" component a fixed number of places
 * from the end and prepares the handle. Reads and writes go by kind: the device-log and free/used
 * areas as byte ranges of the partition, a player-area file through the player directory, and the
 * work-directory record built or applied whole. seek_summary_index and close_virtual_file handle a
 * recording's summary index, whose index-part tail is held in the handle's buffer.
 */
#include "fs/tq_virtual_files.h"

#include "fs/buffer_cache.h"
#include "fs/disk_layout.h"
#include "fs/driver_table.h"
#include "fs/file_system.h"
#include "fs/tq_path.h"
#include "fs/tq_player_area.h"
#include "fs/work_directory_record.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace riri {
namespace {

constexpr std::uint32_t kSummaryTail = 4096;

struct VirtualPath
{
    const char* marker;
    TqKind kind;
    // For "/idea1/player/file" the name is component 1 and "/idea1" is component 3; for
    // "/idea1/DVRWorkDirectory" the partition is component 2.
    int partition_depth; // components from the end
};

// In the order the markers are tested.
constexpr VirtualPath kVirtualPaths[] = {
    {"player", TqKind::PlayerArea, 3},
    {"log", TqKind::DeviceLog, 3},
    {"DVRWorkDirectory", TqKind::WorkDirectory, 2},
    {"FreeUsedArea1", TqKind::FreeUsedArea, 2},
};

// Returns null for a kind not in the table; open_virtual_file uses the result without a check, so
// its kind must be one of these four.
const VirtualPath* virtual_path_of(TqKind kind)
{
    for (const VirtualPath& v : kVirtualPaths)
        if (v.kind == kind)
            return &v;
    return nullptr;
}

struct Area
{
    std::uint32_t start; // partition-relative sector
    std::uint32_t sectors;
};

// An area whose start or length is 0, or that leaves the partition, is absent.
Area area_of(const Driver& d, TqKind kind)
{
    // Any kind other than the three areas keeps a zero start and so is always absent.
    Area a{};
    if (kind == TqKind::PlayerArea)
        a = {d.pdp.player_off, d.pdp.player_sectors};
    else if (kind == TqKind::DeviceLog)
        a = {d.pdp.log_off, d.pdp.log_sectors};
    else if (kind == TqKind::FreeUsedArea)
        a = {d.pdp.free_used_offset, d.pdp.free_used_sectors};
    const std::uint64_t end = static_cast<std::uint64_t>(a.start) + a.sectors;
    // The area's end, made absolute by adding the partition start, must not pass the driver's end
    // sector.
    if (a.start == 0 || a.sectors == 0 || d.pdp.partition_start + end > driver_end_sector(d))
        return Area{};
    return a;
}

// Device log and free/used area: the bytes from the position, cut at the area's end.
std::uint32_t transfer_fixed_area(FileSystem& fs, TqHandle& h, std::uint8_t* bytes, std::uint32_t n,
                                  bool write)
{
    const Area a = area_of(*h.driver, h.kind);
    const std::uint64_t length = static_cast<std::uint64_t>(a.sectors) * kSectorSize;
    if (a.sectors == 0 || h.position >= length)
        return 0;
    n = static_cast<std::uint32_t>(std::min<std::uint64_t>(n, length - h.position));
    // The absolute byte on the disk: the area's first sector turned into bytes, plus the position.
    const std::uint64_t first = driver_sector(*h.driver, a.start) * kSectorSize + h.position;
    const std::uint32_t done = area_transfer(fs, driver_disk(*h.driver), first, bytes, n, write);
    h.position += done;
    return done;
}

std::uint32_t transfer_player_file(FileSystem& fs, TqHandle& h, std::uint8_t* bytes, std::uint32_t n,
                                   bool write)
{
    if (!write)
        n = h.position >= h.size ? 0 : std::min(n, h.size - h.position);
    n = std::min(n, player_area_room(h));
    const std::uint32_t done =
        area_transfer(fs, driver_disk(*h.driver), h.area_sector * kSectorSize + h.position, bytes, n, write);
    // The position and size stay unchanged when nothing moved.
    if (done == 0)
        return 0;
    h.position += done;
    if (write && h.position > h.size)
        h.size = h.position;
    return done;
}

// The record is built at every read and fills the caller's bytes from the
// start; a shorter request gets its head only.
std::uint32_t read_work_directory(FileSystem& fs, TqHandle& h, std::uint8_t* out, std::uint32_t n)
{
    std::uint8_t record[kWorkDirectoryRecordSize];
    build_work_directory_record(fs, *h.driver, record);
    // The position is neither used nor advanced, so repeated reads return the same head.
    const std::uint32_t done = std::min(n, kWorkDirectoryRecordSize);
    std::memcpy(out, record, done);
    return done;
}

std::uint32_t write_work_directory(FileSystem& fs, TqHandle& h, const std::uint8_t* in, std::uint32_t n)
{
    // A shorter write is refused with 0; a longer one reports all n taken, though only the
    // record's bytes are applied.
    if (n < kWorkDirectoryRecordSize)
        return 0;
    apply_work_directory_record(fs, *h.driver, in);
    return n;
}

} // namespace

bool virtual_kind_of_path(const char* path, TqKind* kind)
{
    for (const VirtualPath& v : kVirtualPaths) {
        // This is a substring test, so the marker may sit in any component.
        if (std::strstr(path, v.marker)) {
            *kind = v.kind;
            return true;
        }
    }
    return false;
}

bool is_area_kind(TqKind kind)
{
    return kind == TqKind::PlayerArea || kind == TqKind::DeviceLog || kind == TqKind::FreeUsedArea;
}

bool reads_its_own_way(TqKind kind)
{
    return is_area_kind(kind) || kind == TqKind::WorkDirectory;
}

bool open_virtual_file(FileSystem& fs, TqHandle& h, TqKind kind, const char* path)
{
    const VirtualPath* v = virtual_path_of(kind);
    char letter = 0;
    int partition = -1;
    // When the path does not match, letter stays 0 and partition stays -1, and driver_of_letter
    // then decides.
    parse_partition_component(path, v->partition_depth, &letter, &partition);
    Driver* d = driver_of_letter(fs, letter, partition);
    if (d == nullptr) {
        fs_trace(fs, "No such driver!\n");
        return false;
    }
    h.driver = d;
    h.kind = kind;
    switch (kind) {
    case TqKind::PlayerArea: {
        const char* name = path_component(path, 1);
        // path_component returns the component starting at its '/', so +1 skips it.
        return open_player_file(fs, h, name + 1);
    }
    case TqKind::DeviceLog:
        if (area_of(*d, kind).sectors == 0) {
            fs_trace(fs, "No such file!\n");
            return false;
        }
        // The device log is forced to read mode, and its size is the whole area.
        h.mode = kTqRead;
        h.size = area_of(*d, kind).sectors * kSectorSize;
        return true;
    case TqKind::FreeUsedArea:
        // The free/used area keeps the caller's mode and gets no size; transfer_fixed_area bounds
        // its transfers by the area at each call.
        fs_trace(fs, ">>>>>>>>>>>>>%c      %d\n", letter, partition);
        return true;
    default:
        h.mode = kTqRead;
        return true;
    }
}

std::uint32_t read_virtual_file(FileSystem& fs, TqHandle& h, std::uint8_t* out, std::uint32_t n)
{
    if (h.kind == TqKind::WorkDirectory)
        return read_work_directory(fs, h, out, n);
    if (h.kind == TqKind::PlayerArea)
        return transfer_player_file(fs, h, out, n, false);
    return transfer_fixed_area(fs, h, out, n, false);
}

std::uint32_t write_virtual_file(FileSystem& fs, TqHandle& h, const std::uint8_t* in, std::uint32_t n)
{
    auto* bytes = const_cast<std::uint8_t*>(in); // only read from when writing
    if (h.kind == TqKind::WorkDirectory)
        return write_work_directory(fs, h, in, n);
    if (h.kind == TqKind::PlayerArea)
        return transfer_player_file(fs, h, bytes, n, true);
    return transfer_fixed_area(fs, h, bytes, n, true);
}

std::uint32_t seek_summary_index(FileSystem& fs, TqHandle& h, std::uint32_t cluster)
{
    // The file layer moves to the recording at that cluster in every case.
    tq_file_goto_clus(fs, h.file, driver_disk(*h.driver), h.driver->pdp.partition_number, cluster);
    const bool in_window = h.window_start != kTqEmptyWindow && h.position >= h.window_start &&
                           h.position - h.window_start < h.buffer_size;
    const std::uint32_t index_bytes = h.file.item.index_sectors * kSectorSize;
    // The position is returned unchanged when the window already covers it, when the index part is
    // shorter than the tail, or when there is no first cluster.
    if (in_window || index_bytes < kSummaryTail || h.file.first_cluster == 0)
        return h.position;
    const Driver& d = *h.file.driver;
    h.position = 0;
    h.limit = index_bytes;
    // This is the sector of the last 4096 bytes of the index part: the first sector of the
    // recording's first cluster plus (limit − 4096) / kSectorSize, made disk-absolute by
    // driver_sector.
    h.area_sector = driver_sector(
        d, d.pdp.data_off + static_cast<std::uint64_t>(h.file.first_cluster) * d.pdp.sec_pre_clus +
               (h.limit - kSummaryTail) / kSectorSize);
    h.window_start = kTqEmptyWindow;
    if (bread_multi(fs, driver_disk(d), kSummaryTail / kSectorSize, h.area_sector, h.buffer) == 0)
        h.window_start = h.limit - kSummaryTail;
    return h.position;
}

void close_virtual_file(FileSystem& fs, TqHandle& h)
{
    if (h.mode != kTqWrite)
        return;
    if (h.kind == TqKind::PlayerArea) {
        close_player_file(fs, h);
    } else if (h.kind == TqKind::SummaryIndex && h.area_sector != 0 && h.position < h.buffer_size) {
        // A zero byte ends the buffered bytes at the position, then two sectors of the buffer are
        // written at area_sector.
        h.buffer[h.position] = 0;
        bwrite_multi(fs, driver_disk(*h.driver), 2, h.area_sector, h.buffer);
    }
}

std::uint32_t area_transfer(FileSystem& fs, std::uint16_t disk, std::uint64_t first_byte, std::uint8_t* bytes,
                            std::uint32_t n, bool write)
{
    std::uint32_t done = 0;
    while (done < n) {
        const std::uint64_t at = first_byte + done;
        const auto offset = static_cast<std::uint32_t>(at % kSectorSize);
        // Example: a range starting 100 bytes into a sector takes kSectorSize − 100 bytes from it,
        // then whole sectors, then the rest from the last one.
        const std::uint32_t chunk = std::min(kSectorSize - offset, n - done);
        BufferHead* bh = bread(fs, disk, at / kSectorSize);
        if (bh == nullptr)
            break;
        bool ok = true;
        if (write) {
            // The sector was read first, so a partial write keeps its other bytes; each sector is
            // written at once.
            std::memcpy(bh->data + offset, bytes + done, chunk);
            mark_dirty(bh);
            ok = bwrite(fs, bh);
        } else {
            std::memcpy(bytes + done, bh->data + offset, chunk);
        }
        brelse(fs, bh);
        // A failed write stops before its chunk is counted, so done counts only bytes that were
        // transferred.
        if (!ok)
            break;
        done += chunk;
    }
    return done;
}

} // namespace riri
