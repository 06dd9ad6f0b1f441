/*
 * Copies engine GPS payloads into zero-filled 128-byte records and reads their coordinate words.
 */
#include "app/core/gps_record.h"

#include <algorithm>
#include <cstring>

namespace kestrin {

namespace {

std::uint32_t WordAt(const GpsRecord& record, int offset)
{
    const std::uint8_t* b = record.bytes + offset;
    // The word is assembled little-endian byte by byte, whatever the host's byte order or
    // alignment: the bytes 01 00 00 00 give 1.
    return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
           std::uint32_t(b[3]) << 24;
}

} // namespace

std::unique_ptr<GpsRecord> CopyGpsRecord(const std::uint8_t* payload, std::uint32_t length)
{
    auto record = std::make_unique<GpsRecord>();
    // Zeroing first means that a null or short payload reads as zero coordinates, so HasGpsFix
    // reports no fix.
    std::memset(record->bytes, 0, GpsRecord::kSize);
    if (payload)
        std::memcpy(record->bytes, payload, std::min(length, GpsRecord::kSize));
    return record;
}

std::uint32_t GpsLongitude(const GpsRecord& record)
{
    return WordAt(record, 4);
}

std::uint32_t GpsLatitude(const GpsRecord& record)
{
    return WordAt(record, 8);
}

bool HasGpsFix(const GpsRecord& record)
{
    // A coordinate that is exactly zero also counts as no fix.
    return GpsLongitude(record) != 0 && GpsLatitude(record) != 0;
}

} // namespace kestrin
