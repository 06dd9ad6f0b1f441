/*
 * Lays out device-log and GPS-log bytes field by field with riri::store_u16 and store_u32. Packed
 * gives an item's 32-bit time, Words and Text fill an item's eight extra bytes, and DeviceLogBytes
 * places 16-byte items after a 32-byte header. GpsLogBuilder collects 23-byte fix records through
 * Add, which returns each record's index entry. Bytes then writes the header and index in front of
 * those records.
 */
#include "tests/engine/storage/log_bytes.h"

#include "fs/le_bytes.h"

#include <algorithm>
#include <cstring>

namespace storage::testing {
namespace {

// A 12-byte header plus 16 index records of 20 bytes is 332, where the first fix record starts.
constexpr std::uint32_t kGpsRecordsStart = 12 + 20 * 16;

} // namespace

std::uint32_t Packed(unsigned year, unsigned month, unsigned day, unsigned hour, unsigned minute,
                     unsigned second)
{
    // From bit 26 down the fields are: year - 2000 in 6 bits, then month 4, day 5, hour 5, minute
    // 6 and second 6 bits, so the year must be 2000 to 2063. Packed(2011, 3, 5, 8, 9, 10) is
    // 11<<26 | 3<<22 | 5<<17 | 8<<12 | 9<<6 | 10.
    return (year - 2000) << 26 | month << 22 | day << 17 | hour << 12 | minute << 6 | second;
}

std::array<std::uint8_t, 8> Words(std::uint32_t first, std::uint32_t second)
{
    std::array<std::uint8_t, 8> bytes{};
    riri::store_u32(bytes.data(), first);
    riri::store_u32(bytes.data() + 4, second);
    return bytes;
}

std::array<std::uint8_t, 8> Text(const char* name)
{
    std::array<std::uint8_t, 8> bytes{};
    // Names shorter than 8 characters are zero-padded. An 8-character name fills every byte with
    // no terminator, and longer names are cut.
    std::memcpy(bytes.data(), name, std::min<std::size_t>(8, std::strlen(name)));
    return bytes;
}

std::vector<std::uint8_t> DeviceLogBytes(const std::vector<LogEntry>& entries, std::uint16_t counter_a,
                                         std::uint16_t counter_b)
{
    // Every header byte is 0x5A except the two counters at bytes 28 and 30.
    std::vector<std::uint8_t> log(32, 0x5A);
    riri::store_u16(log.data() + 28, counter_a);
    riri::store_u16(log.data() + 30, counter_b);
    for (const LogEntry& e : entries) {
        std::uint8_t bytes[16] = {};
        riri::store_u32(bytes, e.time);
        riri::store_u16(bytes + 4, e.type);
        // Byte 6 is a fixed filler.
        bytes[6] = 0xA5;
        bytes[7] = e.argument;
        std::memcpy(bytes + 8, e.extra.data(), 8);
        log.insert(log.end(), bytes, bytes + 16);
    }
    return log;
}

GpsIndexRecord GpsLogBuilder::Add(const GpsFix& fix, std::uint32_t padding)
{
    // The first Add returns {332, 23}, or {332, 63} with padding 40; the next record then starts
    // at 355 or 395.
    const std::uint32_t offset = std::uint32_t(records_.size()) + kGpsRecordsStart;
    records_.insert(records_.end(), fix.bcd, fix.bcd + 7);
    for (std::uint32_t v : fix.values) {
        std::uint8_t word[4];
        riri::store_u32(word, v);
        records_.insert(records_.end(), word, word + 4);
    }
    // Padding bytes are 0xEE and count in the returned length, so the index record spans the whole
    // block.
    records_.insert(records_.end(), padding, 0xEE);
    return {offset, 23 + padding};
}

std::vector<std::uint8_t> GpsLogBuilder::Bytes(const std::vector<GpsIndexRecord>& index,
                                               std::uint32_t declared) const
{
    // The header is zero except the declared count at bytes 4-7. Each index slot holds the offset
    // at +4 and the length at +8, with its other bytes zero. Entries past 16 are dropped, and
    // declared may differ from index.size().
    std::vector<std::uint8_t> file(kGpsRecordsStart, 0);
    riri::store_u32(file.data() + 4, declared);
    for (std::size_t i = 0; i < index.size() && i < 16; ++i) {
        riri::store_u32(file.data() + 12 + 20 * i + 4, index[i].offset);
        riri::store_u32(file.data() + 12 + 20 * i + 8, index[i].length);
    }
    file.insert(file.end(), records_.begin(), records_.end());
    return file;
}

} // namespace storage::testing
