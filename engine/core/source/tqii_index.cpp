/*
 * Decodes the TQII header and key-frame records from raw bytes, the magic big-endian and every
 * other field little-endian. TqiiUsableRecords checks the list against the header and file sizes
 * before any record is read.
 */
#include "engine/core/source/tqii_index.h"

#include "engine/base/byte_order.h"

namespace engine {

TqiiHeader ReadTqiiHeader(const std::uint8_t* header)
{
    TqiiHeader h;
    h.magic = ReadBe32(header) == FourCc('T', 'Q', 'I', 'I');
    h.total_length = ReadLe32(header + 4);
    h.list_type = ReadLe32(header + 12);
    h.list_offset = ReadLe32(header + 16);
    h.list_length = ReadLe32(header + 20);
    return h;
}

std::uint32_t TqiiUsableRecords(const TqiiHeader& header, std::uint32_t file_size)
{
    if (!header.magic || header.list_type != kTqiiVideoKeyFrames || header.list_offset == 0)
        return 0;
    // A 64-bit sum cannot wrap; a list_length of 850 gives 10 records, the last 10 bytes ignored.
    const std::uint64_t list_end = std::uint64_t(header.list_offset) + header.list_length;
    if (list_end > header.total_length || list_end > file_size)
        return 0;
    return header.list_length / kTqiiRecordSize;
}

TqiiRecord ReadTqiiRecord(const std::uint8_t* record)
{
    return TqiiRecord{ReadLe32(record), ReadLe32(record + 4), ReadLe32(record + 8)};
}

} // namespace engine
