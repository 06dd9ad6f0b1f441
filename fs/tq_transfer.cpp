/*
 * Moves bytes between callers and a file-layer file through the handle's buffer, a window of
 * buffer_size bytes. The window starts at window_start, a sector multiple, or holds nothing when
 * window_start is kTqEmptyWindow. The file layer seeks and transfers whole sectors, so each
 * function leaves it where its next transfer must land. After a window is read, the file layer
 * stands just past it, and read_through_window relies on that to read the next window without
 * seeking. Large sector-aligned requests bypass the window. Writes collect in the window and reach
 * the disk when it fills, before a direct write, or in flush_window, which pads a partial tail.
 */
#include "fs/tq_transfer.h"

#include "fs/cluster_file.h"
#include "fs/disk_layout.h"
#include "fs/file_system.h"
#include "fs/recording_ring.h"
#include "fs/tq_handle.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <thread>

namespace riri {
namespace {

constexpr std::uint32_t kFlushUnit = 1024;

// Tests the offset from window_start rather than window_start + buffer_size, so the sum cannot
// overflow 32 bits.
bool window_holds(const TqHandle& h, std::uint32_t position)
{
    return h.window_start != kTqEmptyWindow && position >= h.window_start &&
           position - h.window_start < h.buffer_size;
}

std::uint32_t window_sectors(const TqHandle& h)
{
    return h.buffer_size / kSectorSize;
}

bool move_file_layer(FileSystem& fs, TqHandle& h, std::uint32_t position)
{
    // The byte position is cut down to its sector, so the file layer lands at the start of the
    // sector that holds it.
    return file_seek(fs, h.file, position / kSectorSize) == 0;
}

std::uint32_t file_layer_bytes(const TqHandle& h)
{
    return file_position(h.file) * kSectorSize;
}

// Direct transfer between the caller and the file layer, past the buffer.
std::uint32_t read_direct(FileSystem& fs, TqHandle& h, std::uint8_t* out, std::uint32_t n, bool* failed)
{
    if (h.position >= h.size)
        return 0;
    // n is cut to the bytes left before size and then down to whole sectors; when less than one
    // sector remains, 0 is returned and the position stays.
    n = std::min(n, h.size - h.position);
    n -= n % kSectorSize;
    // Seeks only when the file layer's byte position differs from the handle's.
    if (file_layer_bytes(h) != h.position && !move_file_layer(fs, h, h.position)) {
        fs_trace(fs, "tq_fread, fail to tq_file_moveto_len, pid = %u\n", trace_thread_id(fs));
        *failed = true;
        return 0;
    }
    if (n != 0 && tq_file_read(fs, h.file, out, n / kSectorSize) != 0) {
        fs_trace(fs, "tq_fread, fail to tq_file_read, pid = %u\n", trace_thread_id(fs));
        *failed = true;
        return 0;
    }
    h.position += n;
    // The file layer has moved past the window's bytes, so the window is dropped and the next
    // buffered read reloads it.
    h.window_start = kTqEmptyWindow;
    return n;
}

bool load_window(FileSystem& fs, TqHandle& h, bool* failed)
{
    // Emptied first so that a failure leaves no window claiming bytes the buffer does not hold.
    h.window_start = kTqEmptyWindow;
    if (!move_file_layer(fs, h, h.position)) {
        fs_trace(fs, "tq_fread, fail to tq_file_moveto_len1, pid = %u\n", trace_thread_id(fs));
    } else if (tq_file_read(fs, h.file, h.buffer, window_sectors(h)) != 0) {
        fs_trace(fs, "tq_fread, fail to tq_file_read2, pid = %u\n", trace_thread_id(fs));
    } else {
        // The window starts at the sector holding the position, which is where move_file_layer put
        // the file layer.
        h.window_start = h.position / kSectorSize * kSectorSize;
        return true;
    }
    *failed = true;
    return false;
}

void mark_working_partition(FileSystem& fs, Driver& d)
{
    // The partition's index in fs.drivers becomes the working one for its type only when the type
    // fits the table and the driver is usable; close_state is reset either way.
    if (d.pdp.type < kDriverTypeCount && driver_is_usable(d))
        fs.work_driver[d.pdp.type] = static_cast<int>(&d - fs.drivers);
    d.pdp.close_state = 0;
}

// The index part at the head of a new recording: the buffer, written whole
// until limit bytes lie on the disk.
bool reserve_index_part(FileSystem& fs, TqHandle& h)
{
    mark_working_partition(fs, *h.driver);
    // Whole buffers are written until at least limit bytes are out, so a limit of 2.5 buffers
    // writes three; size, position and window start are still set to limit.
    for (std::uint32_t done = 0; done < h.limit; done += h.buffer_size)
        if (tq_file_write(fs, h.file, h.buffer, window_sectors(h)) != 0)
            return false;
    h.size = h.position = h.window_start = h.limit;
    return true;
}

// The window over the position, with the file's bytes there when it has any.
bool place_write_window(FileSystem& fs, TqHandle& h)
{
    if (!move_file_layer(fs, h, h.position))
        return false;
    // The window begins at the position's sector. When the file already has bytes there, they are
    // read in and the file layer moves back, so the window's later write lands on them.
    h.window_start = file_layer_bytes(h);
    if (h.size <= h.window_start)
        return true;
    return tq_file_read(fs, h.file, h.buffer, window_sectors(h)) == 0 &&
           move_file_layer(fs, h, h.window_start);
}

} // namespace

unsigned trace_thread_id(FileSystem& fs)
{
    if (fs.host.thread_id)
        return fs.host.thread_id(fs.host.context);
    return static_cast<unsigned>(std::hash<std::thread::id>{}(std::this_thread::get_id()));
}

bool recording_length(FileSystem& fs, const TqHandle& h, std::uint32_t* bytes)
{
    FileTimes times{};
    if (file_times(fs, h.file, &times) != 0)
        return false;
    *bytes = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(std::uint64_t{times.length_kb} * 1024, 0xFFFFFFFFu));
    return true;
}

std::uint32_t read_through_window(FileSystem& fs, TqHandle& h, std::uint8_t* out, std::uint32_t n,
                                  bool* failed)
{
    if (h.buffer == nullptr) {
        fs_trace(fs, "tq_fread, buffer is zero, pid = %u\n", trace_thread_id(fs));
        *failed = true;
        return 0;
    }
    bool reload = false;
    // A recording being read may still grow. When the request reaches the known size, the file
    // layer's length is fetched, size only grows, and the window is reloaded in case it was read
    // before its last bytes were written.
    if (h.kind == TqKind::RecordingData && h.size <= std::uint64_t{h.position} + n) {
        std::uint32_t length = 0;
        if (!recording_length(fs, h, &length)) {
            fs_trace(fs, "tq_fread, fail to tq_get_file_info2, pid = %u\n", trace_thread_id(fs));
            *failed = true;
            return 0;
        }
        h.size = std::max(h.size, length);
        reload = true;
    }
    // A request of more than half a buffer, with sector-aligned position and count, skips the
    // window.
    if (n > h.buffer_size / 2 && h.position % kSectorSize == 0 && n % kSectorSize == 0)
        return read_direct(fs, h, out, n, failed);
    std::uint32_t delivered = 0;
    while (n > 0 && h.position < h.size) {
        if ((reload || !window_holds(h, h.position)) && !load_window(fs, h, failed))
            break;
        reload = false;
        const std::uint64_t window_end =
            std::min<std::uint64_t>(std::uint64_t{h.window_start} + h.buffer_size, h.size);
        // Example: buffer_size 8192, window_start 0, position 8000 and n 500 give a chunk of 192.
        // The next window is then read at 8192, and the remaining 308 bytes come from it.
        const auto chunk = static_cast<std::uint32_t>(std::min<std::uint64_t>(n, window_end - h.position));
        std::memcpy(out + delivered, h.buffer + (h.position - h.window_start), chunk);
        h.position += chunk;
        delivered += chunk;
        n -= chunk;
        if (n == 0 || window_end == h.size)
            break;
        // The file layer stands right after the window: read on.
        if (tq_file_read(fs, h.file, h.buffer, window_sectors(h)) != 0) {
            fs_trace(fs, "tq_fread,tq_file_read over, pid = %u\n", trace_thread_id(fs));
            h.window_start = kTqEmptyWindow;
            *failed = true;
            break;
        }
        h.window_start += h.buffer_size;
    }
    return delivered;
}

std::uint32_t write_through_window(FileSystem& fs, TqHandle& h, const std::uint8_t* in, std::uint32_t n)
{
    // A new recording with a limit first gets its index part, so its data starts at byte limit.
    if (h.kind == TqKind::RecordingData && h.size == 0 && h.limit != 0 && !reserve_index_part(fs, h))
        return 0;
    if (!window_holds(h, h.position) && !place_write_window(fs, h))
        return 0;
    std::uint32_t taken = 0;
    while (n > 0) {
        // A direct write needs the position, the count and the source address all on sector
        // boundaries, plus either an empty file or more than half a buffer.
        const bool direct = (h.size == 0 || n > h.buffer_size / 2) && h.position % kSectorSize == 0 &&
                            n % kSectorSize == 0 &&
                            reinterpret_cast<std::uintptr_t>(in + taken) % kSectorSize == 0;
        if (direct) {
            // The dirty window goes out before the direct write, so its bytes reach the disk
            // before the newer ones.
            flush_window(fs, h);
            if (!move_file_layer(fs, h, h.position) ||
                tq_file_write(fs, h.file, in + taken, n / kSectorSize) != 0)
                return 0;
            h.position = h.window_start = file_layer_bytes(h);
            h.size = std::max(h.size, h.position);
            return taken + n;
        }
        const std::uint32_t offset = h.position - h.window_start;
        const std::uint32_t chunk = std::min(n, h.buffer_size - offset);
        std::memcpy(h.buffer + offset, in + taken, chunk);
        h.position += chunk;
        h.size = std::max(h.size, h.position);
        taken += chunk;
        n -= chunk;
        // The window holds unwritten bytes until it fills, a direct write comes, or flush_window
        // runs.
        h.dirty = true;
        if (n == 0)
            break;
        // The window is full: out with it, and in with the next one.
        h.dirty = false;
        if (tq_file_write(fs, h.file, h.buffer, window_sectors(h)) != 0)
            return 0;
        // After the window is written, the file layer stands just past it, and that spot becomes
        // both the new window start and the position.
        h.position = h.window_start = file_layer_bytes(h);
        // Bytes the file already has beyond the new window start are read in, then the file layer
        // moves back onto the window's start.
        if (h.size > h.window_start && (tq_file_read(fs, h.file, h.buffer, window_sectors(h)) != 0 ||
                                        !move_file_layer(fs, h, h.window_start)))
            return 0;
    }
    return taken;
}

void flush_window(FileSystem& fs, TqHandle& h)
{
    // Only a dirty window of a handle open for writing that still covers the position is written.
    if (h.mode != kTqWrite || h.buffer == nullptr || !h.dirty || !window_holds(h, h.position))
        return;
    h.dirty = false;
    std::uint32_t bytes = h.buffer_size;
    if (h.size < std::uint64_t{h.window_start} + h.buffer_size) {
        // Example: a last window holding 1500 bytes is written as 2048, and the 548 bytes behind
        // the data are set to 0xFF first.
        const std::uint32_t used = h.size - h.window_start;
        bytes = (used + kFlushUnit - 1) / kFlushUnit * kFlushUnit;
        std::memset(h.buffer + used, 0xFF, bytes - used);
    }
    // The file layer seeks only when it is away from the window start; the window is emptied
    // whatever the write returns.
    if (file_layer_bytes(h) == h.window_start || move_file_layer(fs, h, h.window_start))
        tq_file_write(fs, h.file, h.buffer, bytes / kSectorSize);
    h.window_start = kTqEmptyWindow;
}

} // namespace riri
