// Device-log and GPS-log bytes laid out from the formats' tables, for the
// fake disk and for disk images alike.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace storage::testing {

std::uint32_t Packed(unsigned year, unsigned month, unsigned day, unsigned hour, unsigned minute,
                     unsigned second);

struct LogEntry
{
    std::uint16_t type;
    std::uint8_t argument; // byte 7
    std::array<std::uint8_t, 8> extra;
    std::uint32_t time = Packed(2011, 3, 5, 8, 9, 10);
};

// Bytes 8-15 as two u32, or as a name of up to 8 characters.
std::array<std::uint8_t, 8> Words(std::uint32_t first, std::uint32_t second);
std::array<std::uint8_t, 8> Text(const char* name);

// 32-byte header with the two counters, then the items.
std::vector<std::uint8_t> DeviceLogBytes(const std::vector<LogEntry>& entries, std::uint16_t counter_a,
                                         std::uint16_t counter_b);

struct GpsFix
{
    std::uint8_t bcd[7]; // century, year, month, day, hour, minute, second
    std::uint32_t values[4];
};

struct GpsIndexRecord
{
    std::uint32_t offset;
    std::uint32_t length;
};

// Records after room for 16 index records; each Add returns the index
// record that points at it.
class GpsLogBuilder
{
  public:
    GpsIndexRecord Add(const GpsFix& fix, std::uint32_t padding = 0);
    // The file whose header declares `declared` index records.
    std::vector<std::uint8_t> Bytes(const std::vector<GpsIndexRecord>& index, std::uint32_t declared) const;

  private:
    std::vector<std::uint8_t> records_;
};

} // namespace storage::testing
