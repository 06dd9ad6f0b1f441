/*
 * Decodes one common GPS record into a GPSInfo and keeps it only when its time lies within the
 * range, both ends included.
 */
#include "engine/storage/gps_parser.h"

#include "fs/le_bytes.h"

namespace storage {
namespace {

// A nibble above 9 counts with its own value, as the recorder wrote it.
std::uint32_t Bcd(std::uint8_t b)
{
    // 0x25 gives 25; 0x1A gives 1 x 10 + 10 = 20.
    return std::uint32_t(b >> 4) * 10 + (b & 15);
}

// Years the calendar arithmetic represents faithfully.
constexpr std::uint32_t kFirstYear = 1970;
constexpr std::uint32_t kLastYear = 2999;

} // namespace

int CGPSParserForCommon::Parse(const std::uint8_t* record, std::size_t length, const TimeRange& range,
                               std::unique_ptr<GPSInfo>* point)
{
    if (length < kCommonGpsRecordSize)
        return 0;
    GPSInfo fix;
    // Bytes 0x20 and 0x24 give 20 x 100 + 24 = 2024.
    fix.year = Bcd(record[0]) * 100 + Bcd(record[1]);
    fix.month = Bcd(record[2]);
    fix.day = Bcd(record[3]);
    fix.hour = Bcd(record[4]);
    fix.minute = Bcd(record[5]);
    fix.second = Bcd(record[6]);
    // Only the year is checked; month, day and time go to DateTime::Set as decoded.
    if (fix.year < kFirstYear || fix.year > kLastYear)
        return 0;
    riri::DateTime when;
    when.Set(fix.year, fix.month, fix.day, fix.hour, fix.minute, fix.second);
    if (when.IsAfter(range.End()) || when.IsBefore(range.Start()))
        return 0;
    // The last value ends at byte 23, the size checked above, so no read passes the record.
    fix.value1 = riri::load_u32(record + 7);
    fix.value2 = riri::load_u32(record + 11);
    fix.value3 = riri::load_u32(record + 15);
    fix.value4 = riri::load_u32(record + 19);
    *point = std::make_unique<GPSInfo>(fix);
    return int(sizeof(GPSInfo));
}

std::unique_ptr<IGPSParser> CreateGPSParser(int type)
{
    if (type == 0)
        return std::make_unique<CGPSParserForCommon>();
    return nullptr;
}

} // namespace storage
