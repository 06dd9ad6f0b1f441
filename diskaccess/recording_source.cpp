/*
 * Adapts the library's file system to the RecordingSource interface, passing each opaque handle
 * through as a TqHandle, and applies the download size rule to a fresh handle. FindRecordingSpan
 * measures from the handle's position to the end and reads up to 64 KiB. It takes a TQII block off
 * the front when the little-endian length at bytes 4..7 is in range, then seeks back to the span's
 * start.
 */
#include "diskaccess/recording_source.h"

#include "diskaccess/disk_file_system.h"
#include "fs/copy_extent.h"
#include "fs/le_bytes.h"
#include "fs/tq_file.h"
#include "platform/hullgate/os_error.h"

#include <cstring>
#include <vector>

namespace dornick {
namespace {

constexpr std::uint32_t kHeadRead = 65536;
constexpr std::uint32_t kShortestIndex = 8;

riri::TqHandle* HandleOf(void* file)
{
    return static_cast<riri::TqHandle*>(file);
}

} // namespace

void* DiskRecordingSource::Open(const char* path)
{
    return disk_.Open(path, "rb");
}

std::uint32_t DiskRecordingSource::Read(void* file, void* buffer, std::uint32_t bytes)
{
    return riri::tq_fread(disk_.fs(), buffer, 1, bytes, HandleOf(file));
}

bool DiskRecordingSource::Seek(void* file, std::uint32_t position)
{
    // Positions above 0x7FFFFFFF are refused, because tq_fseek takes a signed 32-bit offset.
    return position <= 0x7FFFFFFFu &&
           riri::tq_fseek(disk_.fs(), HandleOf(file), static_cast<std::int32_t>(position), 0) == 0;
}

std::uint32_t DiskRecordingSource::Tell(void* file)
{
    return riri::tq_ftell(disk_.fs(), HandleOf(file));
}

std::uint32_t DiskRecordingSource::End(void* file)
{
    const std::uint32_t position = Tell(file);
    // Whence 2 seeks to the end; if that seek fails, the current position is returned as the end.
    if (riri::tq_fseek(disk_.fs(), HandleOf(file), 0, 2) != 0)
        return position;
    const std::uint32_t end = Tell(file);
    // Returns to the saved position so that End leaves the handle where it was.
    Seek(file, position);
    return end;
}

bool DiskRecordingSource::Close(void* file)
{
    return riri::tq_fclose(disk_.fs(), HandleOf(file)) == 0;
}

std::uint32_t DiskRecordingSource::LastError()
{
    return hullgate::os_last_error();
}

void DiskRecordingSource::RestoreLastError(std::uint32_t error)
{
    hullgate::set_os_last_error(error);
}

RecordingSpan FindRecordingSpan(RecordingSource& source, void* file)
{
    const std::uint32_t placed = source.Tell(file);
    const std::uint32_t end = source.End(file);
    RecordingSpan span{placed, riri::CopyExtent(placed, end).bytes(), 0};
    std::vector<std::uint8_t> head(kHeadRead);
    // The read moves the handle, so the final Seek below is needed to place it at the span's
    // start.
    const std::uint32_t got = source.Read(file, head.data(), kHeadRead);
    if (got >= kShortestIndex && std::memcmp(head.data(), "TQII", 4) == 0) {
        const std::uint32_t index = riri::load_u32(&head[4]);
        // With 100 bytes to the end, an index of 40 gives a start of placed + 40 and a length of
        // 60; an index of 100 or of 4 leaves the span whole.
        if (index >= kShortestIndex && index < span.length) {
            span.index_length = index;
            span.start += index;
            span.length -= index;
        }
    }
    source.Seek(file, span.start);
    return span;
}

} // namespace dornick
