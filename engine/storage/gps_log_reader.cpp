/*
 * Reads the GPS log as a 12-byte header with the entry count at byte 4, then 20-byte index
 * entries, each giving a record's offset at byte 4 and length at byte 8. Two handles on the same
 * file keep separate positions: index_handle_ walks the entries in order while block_handle_ jumps
 * to each record. PlaceAt reopens either handle after a failed seek. QueryStart keeps the points
 * in result_ until QueryEnd.
 */
#include "engine/storage/gps_log_reader.h"

#include "fs/le_bytes.h"

namespace storage {
namespace {

constexpr std::uint32_t kHeaderSize = 12;
constexpr std::uint32_t kIndexRecordSize = 20;
constexpr int kCommonRecordType = 0;
constexpr int kSeekBegin = 0;
constexpr int kSeekEnd = 2;

} // namespace

GpsLogReader::~GpsLogReader()
{
    if (index_handle_ != nullptr)
        files_.Close(index_handle_);
    if (block_handle_ != nullptr)
        files_.Close(block_handle_);
}

bool GpsLogReader::PlaceAt(void** handle, std::uint32_t offset)
{
    // Seek takes a signed 32-bit offset, so larger ones are refused rather than turned negative.
    if (offset > 0x7FFFFFFFu)
        return false;
    if (*handle != nullptr && files_.Seek(*handle, std::int32_t(offset), kSeekBegin) == 0)
        return true;
    if (*handle != nullptr)
        files_.Close(*handle);
    *handle = files_.Open(kGpsLogPath);
    return *handle != nullptr && files_.Seek(*handle, std::int32_t(offset), kSeekBegin) == 0;
}

std::uint32_t GpsLogReader::FileSize()
{
    // Leaves block_handle_ at the end of the file; ReadBlock places it again before reading.
    if (files_.Seek(block_handle_, 0, kSeekEnd) != 0)
        return 0;
    const std::int32_t size = files_.Tell(block_handle_);
    return size < 0 ? 0 : std::uint32_t(size);
}

std::vector<std::uint8_t> GpsLogReader::ReadBlock(std::uint32_t offset, std::uint32_t length)
{
    // Placing at 0 first reopens a stale handle, so FileSize runs on a live one.
    if (!PlaceAt(&block_handle_, 0))
        return {};
    // Summed in 64 bits so that a large offset cannot wrap: 0xFFFFFFF0 plus 0x20 would give 0x10
    // in 32 bits and pass the check.
    if (std::uint64_t(offset) + length > FileSize() || !PlaceAt(&block_handle_, offset))
        return {};
    std::vector<std::uint8_t> block(length);
    if (files_.Read(block_handle_, block.data(), length) != length)
        return {};
    return block;
}

bool GpsLogReader::ReadAll(std::vector<GPSInfo>* points, const TimeRange& range, std::uint32_t* record_size)
{
    if (!PlaceAt(&index_handle_, 0))
        return false;
    std::uint8_t header[kHeaderSize];
    if (files_.Read(index_handle_, header, sizeof header) != sizeof header)
        return false;
    const std::uint32_t records = riri::load_u32(header + 4);
    std::vector<GPSInfo> found;
    std::uint32_t size = 0;
    for (std::uint32_t i = 0; i < records; ++i) {
        std::uint8_t entry[kIndexRecordSize];
        if (files_.Read(index_handle_, entry, sizeof entry) != sizeof entry)
            return false;
        const std::uint32_t offset = riri::load_u32(entry + 4);
        const std::uint32_t length = riri::load_u32(entry + 8);
        // Entries with a zero offset or length are skipped without a read.
        if (offset == 0 || length == 0)
            continue;
        const std::vector<std::uint8_t> block = ReadBlock(offset, length);
        if (block.empty())
            continue;
        std::unique_ptr<GPSInfo> point;
        // A parser is made for every record; type 0 always yields one, so the call never goes
        // through null.
        const int parsed =
            CreateGPSParser(kCommonRecordType)->Parse(block.data(), block.size(), range, &point);
        if (parsed > 0) {
            found.push_back(*point);
            size = std::uint32_t(parsed);
        }
    }
    // Points are appended only after every entry was read, so a failed header or entry read leaves
    // the caller's vector untouched.
    points->insert(points->end(), found.begin(), found.end());
    *record_size = size;
    return true;
}

std::uint32_t GpsLogReader::QueryStart(GPSInfo** points, const TimeRange& range, std::uint32_t* point_size,
                                       std::uint32_t* count)
{
    std::vector<GPSInfo> found;
    std::uint32_t size = 0;
    // A failed read returns 0 with every output and result_ left as they were.
    if (!ReadAll(&found, range, &size))
        return 0;
    *count = std::uint32_t(found.size());
    if (found.empty())
        return 1;
    result_ = std::move(found);
    *points = result_.data();
    *point_size = size;
    return 1;
}

void GpsLogReader::QueryEnd()
{
    result_.clear();
    result_.shrink_to_fit();
}

} // namespace storage
