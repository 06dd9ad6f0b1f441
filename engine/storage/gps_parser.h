// GPS fixes of the recorder's GPS log: the record parsers by record type and
// the point handed to callers.
#pragma once

#include "engine/storage/time_range.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace storage {

// One GPS point as callers read it, 40 bytes. Date and time are the decoded
// BCD values as they stand; the four values are passed through unread.
struct GPSInfo
{
    std::uint32_t year, month, day, hour, minute, second;
    std::uint32_t value1, value2, value3, value4;
};
static_assert(sizeof(GPSInfo) == 40, "callers read GPSInfo by offset");

constexpr std::size_t kCommonGpsRecordSize = 23;

class IGPSParser
{
  public:
    virtual ~IGPSParser() = default;
    // sizeof(GPSInfo) with a new point when the record's fix lies in the
    // range, else 0 and no point.
    virtual int Parse(const std::uint8_t* record, std::size_t length, const TimeRange& range,
                      std::unique_ptr<GPSInfo>* point) = 0;
};

// The common record: seven BCD bytes (century, year, month, day, hour,
// minute, second), then four u32 values.
class CGPSParserForCommon : public IGPSParser
{
  public:
    int Parse(const std::uint8_t* record, std::size_t length, const TimeRange& range,
              std::unique_ptr<GPSInfo>* point) override;
};

// Type 0 is the common record; no other type is known.
std::unique_ptr<IGPSParser> CreateGPSParser(int type);

} // namespace storage
