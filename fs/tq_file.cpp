/*
 * Implements the C-style open, read, write, seek, tell and close calls over entries of the handle
 * table. Opening sorts a path into a recording (".tqv", ".jpg" or ".idx" anywhere in it) or a
 * virtual file, takes an entry stamped with the current generation, and finds the recording
 * through its first cluster or a time search. It then sets size, limit and position, and borrows a
 * transfer buffer. Reads, writes and seeks go through a window over that buffer, and
 * kTqEmptyWindow marks a window that holds nothing. Each public call takes TqLock and checks the
 * handle before touching it.
 */
#include "fs/tq_file.h"

#include "fs/buffer_cache.h"
#include "fs/disk_layout.h"
#include "fs/driver_table.h"
#include "fs/file_system.h"
#include "fs/le_bytes.h"
#include "fs/sys_services.h"
#include "fs/tq_handle_table.h"
#include "fs/tq_path.h"
#include "fs/tq_transfer.h"
#include "fs/tq_virtual_files.h"

#include <algorithm>
#include <cstring>

namespace riri {
namespace {

// The limit a write handle gets, 0x40000 bytes; write_locked refuses any recording-index write
// that would pass it.
constexpr std::uint32_t kWriteLimit = 0x40000;
// Recording data with a nonzero image kind gets the large transfer buffer; every other handle gets
// the small one.
constexpr std::uint32_t kLargeBuffer = 32768;
constexpr std::uint32_t kSmallBuffer = 4096;
constexpr std::uint8_t kVideoImage = 2;

bool is_recording_path(const char* path)
{
    // Substring tests, so the extension may appear anywhere in the path, not only at its end.
    return std::strstr(path, ".tqv") || std::strstr(path, ".jpg") || std::strstr(path, ".idx");
}

// Example: ".../08.00.00-08.30.00[R][@1c2][0].idx" has "idx" and no "summary", so it is a
// RecordingIndex; a ".tqv" path is RecordingData.
TqKind recording_kind(const char* path)
{
    if (!std::strstr(path, "idx"))
        return TqKind::RecordingData;
    return std::strstr(path, "summary") ? TqKind::SummaryIndex : TqKind::RecordingIndex;
}

// A recording written before its index length was known carries it in its
// TQII header.
void read_index_length(FileSystem& fs, TqHandle& h)
{
    const Driver& d = *h.file.driver;
    // The recording's first sector is data_off plus first_cluster whole clusters of sec_pre_clus
    // sectors, mapped to a disk sector by the driver.
    const std::uint64_t first = driver_sector(
        d, d.pdp.data_off + static_cast<std::uint64_t>(h.file.first_cluster) * d.pdp.sec_pre_clus);
    BufferHead* bh = bread(fs, driver_disk(d), first);
    // A failed read leaves index_sectors at 0, so the recording is opened as if it had no index
    // part.
    if (bh == nullptr)
        return;
    if (std::memcmp(bh->data, "TQII", 4) == 0)
        h.file.item.index_sectors = static_cast<std::uint16_t>(load_u32(bh->data + 4) / kSectorSize);
    brelse(fs, bh);
}

bool find_recording(FileSystem& fs, TqHandle& h, const RecordingPath& rp)
{
    Driver& d = *h.driver;
    h.file.kind = FileKind::Read;
    h.file.driver = &d;
    // A cluster number taken from a summary path goes straight to that cluster when it is nonzero
    // and at least rev_clus; otherwise the recording is found by channel, start time and sequence.
    if (rp.first_cluster >= d.pdp.rev_clus && rp.first_cluster != 0)
        return tq_file_goto_clus(fs, h.file, driver_disk(d), d.pdp.partition_number, rp.first_cluster) == 0;
    return search_time(fs, h.search, h.file, rp.channel_index, rp.start, kSearchFileStart, rp.sequence, 255,
                       255) == 0;
}

bool open_recording_on_disk(FileSystem& fs, TqHandle& h, const RecordingPath& rp, const char* path)
{
    if (!find_recording(fs, h, rp)) {
        fs_trace(fs, "No file %s!\n", path);
        return false;
    }
    const bool reading = h.mode == kTqRead;
    if (reading && h.file.item.index_sectors == 0)
        read_index_length(fs, h);
    const std::uint32_t index_bytes = h.file.item.index_sectors * kSectorSize;
    // An index handle covers only the index part when reading, so size and limit are both its byte
    // length. When writing it starts empty and may grow to kWriteLimit.
    if (h.kind == TqKind::RecordingIndex) {
        h.size = reading ? index_bytes : 0;
        h.limit = reading ? index_bytes : kWriteLimit;
        return true;
    }
    // Data opened for reading starts its position and limit just past the embedded index part.
    // Example: 4 index sectors put the first data byte at 4 * kSectorSize.
    std::uint32_t length = 0;
    recording_length(fs, h, &length);
    h.size = length;
    h.limit = index_bytes;
    h.position = index_bytes;
    return true;
}

bool open_recording(FileSystem& fs, TqHandle& h, const RecordingPath& rp, const char* path)
{
    h.kind = recording_kind(path);
    h.channel = static_cast<std::uint8_t>(rp.channel_index);
    h.start_time = rp.start;
    h.record_type = record_type_of_letter(rp.type_letter);
    // Index files and data opened for reading need an existing recording. Data for writing and
    // summary indexes only record their parameters here.
    const bool on_disk =
        h.kind == TqKind::RecordingIndex || (h.kind == TqKind::RecordingData && h.mode == kTqRead);
    if (on_disk)
        return open_recording_on_disk(fs, h, rp, path);
    // Written later: the file layer makes the recording at the first write.
    h.limit = kWriteLimit;
    h.image_kind = std::strstr(path, ".jpg") ? 0 : kVideoImage;
    h.file.kind = h.kind == TqKind::RecordingData ? FileKind::Write : FileKind::Read;
    h.file.driver = h.driver;
    h.file.channel = h.channel;
    h.file.record_type = h.record_type;
    h.file.image = h.image_kind;
    return true;
}

TqHandle* take_handle(FileSystem& fs, bool reading)
{
    TqHandle* h = tq_alloc_handle(fs);
    if (h == nullptr) {
        fs_trace(fs, "Get the Handle error!\n");
        return nullptr;
    }
    // Only the reading flag chooses the mode; open_tick keeps the system tick at which the handle
    // was taken.
    h->mode = reading ? kTqRead : kTqWrite;
    h->open_tick = sys_get_tick(fs);
    return h;
}

TqHandle* open_locked(FileSystem& fs, const char* path, bool reading)
{
    TqHandle* h = nullptr;
    bool opened = false;
    TqKind virtual_kind;
    // Path parsing and the driver lookup come before take_handle, so their failures leave no entry
    // taken.
    if (is_recording_path(path)) {
        RecordingPath rp;
        if (!parse_recording_path(fs, path, &rp))
            return nullptr;
        Driver* d = driver_of_letter(fs, rp.disk_letter, rp.partition);
        if (d == nullptr) {
            fs_trace(fs, "No such driver!\n");
            return nullptr;
        }
        if ((h = take_handle(fs, reading)) == nullptr)
            return nullptr;
        h->driver = d;
        opened = open_recording(fs, *h, rp, path);
    } else if (virtual_kind_of_path(path, &virtual_kind)) {
        if ((h = take_handle(fs, reading)) == nullptr)
            return nullptr;
        opened = open_virtual_file(fs, *h, virtual_kind, path);
    } else {
        return nullptr;
    }
    // h is non-null here: each branch that failed to take a handle has already returned.
    const bool large = h->kind == TqKind::RecordingData && h->image_kind != 0;
    if (!opened || !take_transfer_buffer(fs, *h, large ? kLargeBuffer : kSmallBuffer)) {
        release_handle(*h);
        return nullptr;
    }
    // A read handle starts with nothing buffered. A write handle's window starts at byte 0, so the
    // first writes fill the buffer from the file's start.
    h->window_start = h->mode == kTqRead ? kTqEmptyWindow : 0;
    return h;
}

// The recording handles take their end from the file layer, which may
// have grown; the others keep their size.
std::uint32_t end_of(FileSystem& fs, TqHandle& h)
{
    std::uint32_t length = 0;
    if ((h.kind == TqKind::RecordingData || h.kind == TqKind::SummaryIndex) &&
        recording_length(fs, h, &length))
        h.size = std::max(h.size, length);
    return h.size;
}

int seek_locked(FileSystem& fs, TqHandle& h, std::int32_t offset, int whence)
{
    // A summary index opened for reading ignores whence and gives the offset to
    // seek_summary_index, which returns its position.
    if (h.kind == TqKind::SummaryIndex && h.mode == kTqRead)
        return static_cast<int>(seek_summary_index(fs, h, static_cast<std::uint32_t>(offset)));
    std::uint32_t target;
    // The offset is taken as unsigned, so a negative offset wraps. Example: position 100 with
    // offset -20 and whence 1 gives 100 + 0xFFFFFFEC, which is 80 modulo 2^32.
    const auto delta = static_cast<std::uint32_t>(offset);
    if (whence == 0)
        target = delta;
    else if (whence == 1)
        target = h.position + delta;
    else if (whence == 2)
        target = end_of(fs, h) + delta;
    else
        return -1;
    // Kinds for which is_area_kind holds only move their position. For the others a seek to the
    // current position also changes nothing.
    if (!is_area_kind(h.kind) && target != h.position) {
        if (target > h.size)
            return -1;
        // The window covers [window_start, window_start + buffer_size). Example: with a start of
        // 4096 and a buffer of 4096, target 8191 is inside and 8192 is not.
        const bool in_window = h.window_start != kTqEmptyWindow && target >= h.window_start &&
                               target - h.window_start < h.buffer_size;
        if (!in_window) {
            // The window is flushed before the file layer moves, so buffered bytes are written
            // where they belong. The file layer is then moved to the target's sector, target /
            // kSectorSize.
            flush_window(fs, h);
            if (h.file.kind != FileKind::Closed && file_seek(fs, h.file, target / kSectorSize) != 0)
                return -1;
            h.window_start = kTqEmptyWindow;
        }
    }
    h.position = target;
    return 0;
}

std::uint32_t request_bytes(std::uint32_t size, std::uint32_t count)
{
    // The product is formed in 64 bits and capped. Example: size 0x10000 times count 0x10000 is
    // 2^32, which becomes 0xFFFFFFFF.
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{size} * count, 0xFFFFFFFFu));
}

bool disk_nearly_full(FileSystem& fs, const TqHandle& h)
{
    const Pdp& p = h.driver->pdp;
    // Writing needs at least 3 clusters between current_cluster and total_clus. A current cluster
    // beyond the total also counts as full.
    if (p.total_clus >= p.current_cluster && p.total_clus - p.current_cluster >= 3)
        return false;
    fs_trace(fs, "tq_fwrite:%d, %d disk over!\n", static_cast<int>(p.disk_number),
             static_cast<int>(p.partition_number));
    return true;
}

std::uint32_t write_locked(FileSystem& fs, TqHandle& h, const std::uint8_t* in, std::uint32_t n)
{
    // A day list is never written to. Virtual files write in their own way.
    if (h.kind == TqKind::DayList)
        return 0;
    if (reads_its_own_way(h.kind))
        return write_virtual_file(fs, h, in, n);
    // An index write that would pass the limit is refused whole rather than cut short.
    if (h.kind == TqKind::RecordingIndex && std::uint64_t{h.position} + n > h.limit)
        return 0;
    // A full disk, a handle with no buffer, an empty request or a position that would pass 32 bits
    // each give 0 bytes written.
    if (disk_nearly_full(fs, h) || h.buffer == nullptr || n == 0 ||
        std::uint64_t{h.position} + n > 0xFFFFFFFFu)
        return 0;
    return write_through_window(fs, h, in, n);
}

void end_index_written(FileSystem& fs, TqHandle& h)
{
    // Only a write-mode recording index that has received bytes is handled; it gets one zero byte
    // at its end. The seek to the end uses h.size, because end_of leaves an index handle's size
    // unchanged.
    if (h.kind != TqKind::RecordingIndex || h.mode != kTqWrite || h.size == 0)
        return;
    const std::uint8_t zero = 0;
    if (seek_locked(fs, h, 0, 2) == 0)
        write_locked(fs, h, &zero, 1);
}

} // namespace

void tq_set_fs_adapt(FileSystem& fs, int flag)
{
    fs.fs_adapt = flag;
}

// Only the exact mode "rb" reads, so "r" or "r+" open the file for writing.
TqHandle* tq_fopen(FileSystem& fs, const char* path, const char* mode)
{
    if (path == nullptr || mode == nullptr)
        return nullptr;
    TqLock lock(fs);
    return open_locked(fs, path, std::strcmp(mode, "rb") == 0);
}

std::uint32_t tq_fread(FileSystem& fs, void* buffer, std::uint32_t size, std::uint32_t count, TqHandle* h)
{
    // The request is size times count bytes. Only whole items are counted back: size 10 and count
    // 3 with 25 bytes delivered returns 2.
    const std::uint32_t n = request_bytes(size, count);
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::uint32_t delivered = 0;
    bool failed = false;
    {
        // The handle's generation is checked under the lock: a restart
        // between the check and the read would leave it reading the
        // rebuilt cache.
        TqLock lock(fs);
        if (tq_check_handle_full(fs, h) != 0) {
            fs_trace(fs, "tq_fread, error handle=%p, pid = %u\n", static_cast<void*>(h), trace_thread_id(fs));
            // This return skips the trace that follows, which is only written after a checked
            // read.
            return 0;
        }
        if (size != 0 && h->mode != kTqFree) {
            if (reads_its_own_way(h->kind))
                delivered = read_virtual_file(fs, *h, out, n);
            else
                delivered = read_through_window(fs, *h, out, n, &failed);
        }
    }
    // The trace is written after the lock is released, at the end of the inner block.
    fs_trace(fs,
             failed ? "tq_fread, leave lock error, pid = %u\n" : "tq_fread, leave lock success, pid = %u\n",
             trace_thread_id(fs));
    return size == 0 ? 0 : delivered / size;
}

std::uint32_t tq_fwrite(FileSystem& fs, const void* buffer, std::uint32_t size, std::uint32_t count,
                        TqHandle* h)
{
    TqLock lock(fs);
    if (tq_check_handle_full(fs, h) != 0 || size == 0 || h->mode == kTqFree)
        return 0;
    // As in tq_fread, a partly written last item is not counted.
    return write_locked(fs, *h, static_cast<const std::uint8_t*>(buffer), request_bytes(size, count)) / size;
}

int tq_fseek(FileSystem& fs, TqHandle* h, std::int32_t offset, int whence)
{
    TqLock lock(fs);
    if (tq_check_handle_full(fs, h) != 0 || h->mode == kTqFree)
        return -1;
    return seek_locked(fs, *h, offset, whence);
}

std::uint32_t tq_ftell(FileSystem& fs, TqHandle* h)
{
    TqLock lock(fs);
    if (tq_check_handle_full(fs, h) != 0 || h->mode == kTqFree)
        return 0xFFFFFFFF;
    return h->position;
}

int tq_fclose(FileSystem& fs, TqHandle* h)
{
    TqLock lock(fs);
    // Only membership is checked here, not the generation, so a handle from an earlier
    // initialisation can still be given back.
    if (tq_handle_index(fs, h) < 0 || h->mode == kTqFree)
        return 0;
    // After a re-initialisation the partition records were reloaded: an old
    // handle gives back its entry and buffer and touches nothing else.
    if (h->generation != fs.handle_generation) {
        release_handle(*h);
        return 0;
    }
    // The closing zero byte of an index is written before the window is flushed, so it goes out
    // with the flush.
    close_virtual_file(fs, *h);
    end_index_written(fs, *h);
    flush_window(fs, *h);
    int result = 0;
    if (h->file.kind != FileKind::Closed && file_close(fs, h->file) != 0)
        result = -1;
    release_handle(*h);
    return result;
}

} // namespace riri
