/*
 * Appends formatted text records to a partition's disk log and resets that log's header.
 * hddlog_append reads the two-sector header through the buffer cache and checks its check flag and
 * current offset. It then formats a record carrying a running index, the time, a kind and the disk
 * and partition numbers, and hands it to append_record. append_record writes the record with
 * write_bytes, wrapping back to kHddLogTextStart when the area is full. The updated header
 * (offset, overwrite count, next index) goes back to both header sectors through keydata_write.
 * AppendScope sets a flag on the FileSystem for the length of an append, so a call made while an
 * append is in progress returns at once.
 */
#include "fs/hddlog.h"

#include "fs/buffer_cache.h"
#include "fs/disk_layout.h"
#include "fs/driver_table.h"
#include "fs/file_system.h"
#include "fs/le_bytes.h"
#include "fs/sys_services.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace riri {

const char kHddLogOperation[] = "Operation";
const char kHddLogInfo[] = "Info";
const char kHddLogError[] = "Error";

namespace {

// Header fields.
constexpr std::uint32_t kCurrentOffsetAt = 0;
// Byte offsets of the header's counters, kept at the front of the header sector; the check flag
// sits apart at byte 508.
constexpr std::uint32_t kOverwritesAt = 4;
constexpr std::uint32_t kNextIndexAt = 8;
constexpr std::uint32_t kCheckFlagAt = 508;

// Where one partition's log lies on the raw disk, in absolute units, worked out by log_place at
// the start of each call.
struct LogPlace
{
    DeviceId dev;
    std::uint64_t header;    // absolute sector of the header
    std::uint64_t area_byte; // absolute byte of the area's start
    std::uint64_t area_bytes;
};

LogPlace log_place(const Driver& d)
{
    // hddlog_off is partition-relative, so it goes through driver_sector. area_byte is the
    // header's own first byte, so every offset stored in the header counts from there, and
    // kHddLogTextStart keeps records clear of the header sectors.
    const std::uint64_t header = driver_sector(d, d.pdp.hddlog_off);
    return LogPlace{driver_disk(d), header, header * kSectorSize,
                    static_cast<std::uint64_t>(d.pdp.hddlog_sectors) * kSectorSize};
}

// Writes len bytes at an absolute byte position, sector by sector through the
// cache. A sector that cannot be read is overwritten with '?' first, so a
// damaged sector of the log heals. Returns the bytes written.
std::size_t write_bytes(FileSystem& fs, DeviceId dev, std::uint64_t position, const char* bytes,
                        std::size_t len)
{
    // Built once, on first use: a whole sector of '?' used to overwrite a sector that cannot be
    // read.
    static const std::array<std::uint8_t, kSectorSize> kHealing = [] {
        std::array<std::uint8_t, kSectorSize> bytes;
        bytes.fill('?');
        return bytes;
    }();
    std::size_t written = 0;
    while (written < len) {
        const std::uint64_t sector = (position + written) / kSectorSize;
        const std::size_t within = static_cast<std::size_t>((position + written) % kSectorSize);
        // If the read fails, the sector is rewritten with '?' and read again. If the write or the
        // second read fails, the loop stops and the short count tells the caller how far it got.
        BufferHead* bh = bread_quiet(fs, dev, sector);
        if (!bh) {
            if (bwrite_multi(fs, dev, 1, sector, kHealing.data()) != 0)
                break;
            bh = bread_quiet(fs, dev, sector);
            if (!bh)
                break;
        }
        // Copies only up to the end of the current sector. With within = kSectorSize - 10 and 100
        // bytes left, part is 10, and the next pass starts at byte 0 of the following sector.
        const std::size_t part = std::min(len - written, kSectorSize - within);
        std::memcpy(bh->data + within, bytes + written, part);
        mark_dirty(bh);
        // Each sector is written out as soon as it has been changed, rather than left dirty in the
        // cache.
        bwrite(fs, bh);
        brelse(fs, bh);
        written += part;
    }
    return written;
}

void fill_with_spaces(FileSystem& fs, DeviceId dev, std::uint64_t position, std::uint64_t len)
{
    char spaces[kSectorSize];
    std::memset(spaces, ' ', sizeof spaces);
    while (len > 0) {
        // Splits the run at sector boundaries, like write_bytes. It gives up at the first short
        // write and leaves the rest of the range as it was.
        const std::size_t part =
            static_cast<std::size_t>(std::min<std::uint64_t>(len, kSectorSize - position % kSectorSize));
        if (write_bytes(fs, dev, position, spaces, part) < part)
            return;
        position += part;
        len -= part;
    }
}

// Clears appending_hddlog on every return path of hddlog_append, including the early ones after
// the header read.
struct AppendScope
{
    explicit AppendScope(FileSystem& fs) : fs(fs) { fs.appending_hddlog = true; }
    ~AppendScope() { fs.appending_hddlog = false; }
    FileSystem& fs;
};

// After this the state is no longer kHddLogUsable, so later appends return at the first check in
// hddlog_append. hddlog_changed marks the pdp field as changed.
void mark_log_failed(Driver& d, std::uint8_t state)
{
    d.pdp.hddlog_state = state;
    d.pdp.hddlog_changed = 1;
}

// Writes the record at the current offset, wrapping first when it does not fit.
void append_record(FileSystem& fs, Driver& d, const LogPlace& log, std::uint8_t* header, const char* record,
                   std::size_t len)
{
    std::uint32_t offset = load_u32(header + kCurrentOffsetAt);
    // When the record would run past the area, the tail is overwritten with spaces so that no old
    // text follows the last record, the overwrite count goes up and writing restarts at
    // kHddLogTextStart. Example: area_bytes 4096, offset 4000, len 200 gives 96 spaces, the record
    // at 1024 and a new offset of 1224.
    if (offset + len > log.area_bytes) {
        fill_with_spaces(fs, log.dev, log.area_byte + offset, log.area_bytes - offset);
        const std::uint32_t overwrites = load_u32(header + kOverwritesAt);
        fs_trace(fs, "pddlog overwrites[%d]++\n", static_cast<int>(overwrites));
        store_u32(header + kOverwritesAt, overwrites + 1);
        offset = kHddLogTextStart;
    }
    const std::size_t written = write_bytes(fs, log.dev, log.area_byte + offset, record, len);
    fs_trace(fs, "%s\n", record);
    if (written < len)
        fs_trace(fs, "ASSERT: %s,%d\n", "hddlog", __LINE__);
    // The offset advances only by the bytes actually written, so after a short write the next
    // record starts right after what reached the disk.
    store_u32(header + kCurrentOffsetAt, offset + static_cast<std::uint32_t>(written));
}

} // namespace

int hddlog_append(FileSystem& fs, Driver& d, const char* kind, const char* format, ...)
{
    // Nothing is logged on an empty or unloaded partition, one without a log area, a log marked
    // failed, or while another append is running.
    if (d.pdp.total_clus == 0 || d.pdp.hddlog_off == 0 || d.pdp.hddlog_state != kHddLogUsable ||
        fs.appending_hddlog)
        return 0;
    AppendScope scope(fs);
    const LogPlace log = log_place(d);
    // Reads the header and its mirror, at header and header + 1, into one buffer.
    BufferHead* bh = bread_multi2(fs, log.dev, log.header, log.header + 1);
    if (!bh) {
        mark_log_failed(d, kHddLogHeaderUnreadable);
        return 0;
    }
    // The state is checked again after the read. If it is no longer usable, the buffer is released
    // without writing.
    if (d.pdp.hddlog_state != kHddLogUsable) {
        brelse(fs, bh);
        return 0;
    }
    if (load_u32(bh->data + kCheckFlagAt) != kCheckFlag) {
        fs_trace(fs, "hddlog_append check flag error, dev %d, part %d, hdd_log_offset %d\n",
                 static_cast<int>(d.pdp.disk_number), static_cast<int>(d.pdp.partition_number),
                 static_cast<int>(d.pdp.hddlog_off));
        brelse(fs, bh);
        return 0;
    }
    // A damaged offset would put the record outside the text area.
    const std::uint32_t offset = load_u32(bh->data + kCurrentOffsetAt);
    // Offsets below the text start or past the area end are refused, because append_record would
    // otherwise write outside the text area.
    if (offset < kHddLogTextStart || offset > log.area_bytes) {
        fs_trace(fs, "Error %d : hddlog_append current offset %u, dev %d, part %d\n", 1, offset,
                 static_cast<int>(d.pdp.disk_number), static_cast<int>(d.pdp.partition_number));
        brelse(fs, bh);
        return 0;
    }

    PackedTime now;
    sys_get_time(fs, &now);
    char message[kHddLogMaxMessage + 2];
    std::va_list args;
    va_start(args, format);
    const int message_len = std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    // A message longer than kHddLogMaxMessage is dropped whole rather than cut. vsnprintf reports
    // the full length even when it truncates, so the test sees the true size.
    if (message_len < 0 || static_cast<std::uint32_t>(message_len) > kHddLogMaxMessage) {
        brelse(fs, bh);
        return 0;
    }

    // The record index is taken and bumped in the header buffer; it reaches the disk with the rest
    // of the header at the keydata_write below.
    const std::uint32_t index = load_u32(bh->data + kNextIndexAt);
    store_u32(bh->data + kNextIndexAt, index + 1);
    const PackedFields t = packed_time_fields(now);
    char record[kHddLogMaxRecord + 1];
    const int record_len = std::snprintf(
        record, sizeof record, "[HDDLOG][%d][%d-%d-%d %d:%d:%d][%s][%d-%d] %s\n", static_cast<int>(index),
        static_cast<int>(t.year - 2000), t.month, t.day, t.hour, t.minute, t.second, kind,
        static_cast<int>(d.pdp.disk_number), static_cast<int>(d.pdp.partition_number), message);
    // snprintf returns the untruncated length, so it is clamped to kHddLogMaxRecord, which is the
    // most the record buffer holds besides its terminating zero.
    const std::size_t len = std::min<std::size_t>(static_cast<std::size_t>(record_len), kHddLogMaxRecord);
    append_record(fs, d, log, bh->data, record, len);
    // Writes the updated header buffer back to both header sectors.
    keydata_write(fs, log.dev, log.header, log.header + 1, bh);
    return 0;
}

void hddlog_init_header(FileSystem& fs, const Driver& d)
{
    const LogPlace log = log_place(d);
    BufferHead* bh = bread_multi2(fs, log.dev, log.header, log.header + 1);
    if (!bh)
        return;
    // A fresh header: every counter and the overwrite count are zero, the offset points at the
    // start of the text and the check flag is set.
    std::memset(bh->data, 0, kSectorSize);
    store_u32(bh->data + kCurrentOffsetAt, kHddLogTextStart);
    store_u32(bh->data + kCheckFlagAt, kCheckFlag);
    keydata_write(fs, log.dev, log.header, log.header + 1, bh);
}

} // namespace riri
