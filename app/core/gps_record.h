// The 128-byte GPS record that the player and the GPS pre-read copy from
// the engine's GPS callback and post to the main window.
#pragma once

#include <cstdint>
#include <memory>

namespace kestrin {

struct GpsRecord
{
    static constexpr std::uint32_t kSize = 128;
    std::uint8_t bytes[kSize];
};

// A heap copy of min(length, 128) payload bytes, the rest zero, so that a
// short payload is never read past its end.
std::unique_ptr<GpsRecord> CopyGpsRecord(const std::uint8_t* payload, std::uint32_t length);

// Longitude x 3600000 at byte 4, latitude x 3600000 at byte 8.
std::uint32_t GpsLongitude(const GpsRecord& record);
std::uint32_t GpsLatitude(const GpsRecord& record);
// Both words non-zero: the record holds a fix.
bool HasGpsFix(const GpsRecord& record);

} // namespace kestrin
