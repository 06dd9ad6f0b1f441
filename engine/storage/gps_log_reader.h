// The GPS log query: reads the recorder's GPS log from the vehicle disk and
// keeps the fixes of a time range. The result array belongs to the reader
// and stays valid until End or the next query that finds a point.
#pragma once

#include "engine/core/files/byte_stream_files.h"
#include "engine/storage/gps_parser.h"
#include "engine/storage/time_range.h"

#include <cstdint>
#include <vector>

namespace storage {

constexpr char kGpsLogPath[] = "/mnt/dvr/idea0/log/gps_info2.log";

class GpsLogReader
{
  public:
    // `files` opens without bringing the file system up.
    explicit GpsLogReader(engine::ByteStreamFiles& files) : files_(files) {}
    ~GpsLogReader();
    GpsLogReader(const GpsLogReader&) = delete;
    GpsLogReader& operator=(const GpsLogReader&) = delete;

    // 1 with the points of the range (count 0 leaves points and size as they
    // were), 0 when the log cannot be read.
    std::uint32_t QueryStart(GPSInfo** points, const TimeRange& range, std::uint32_t* point_size,
                             std::uint32_t* count);
    void QueryEnd();

    // `length` bytes at `offset`, or empty when they cannot all be read.
    std::vector<std::uint8_t> ReadBlock(std::uint32_t offset, std::uint32_t length);
    bool ReadAll(std::vector<GPSInfo>* points, const TimeRange& range, std::uint32_t* record_size);

  private:
    // The handle placed at `offset`; a handle that a file-system restart
    // invalidated is opened again, once.
    bool PlaceAt(void** handle, std::uint32_t offset);
    std::uint32_t FileSize();

    engine::ByteStreamFiles& files_;
    void* index_handle_ = nullptr;
    void* block_handle_ = nullptr;
    std::vector<GPSInfo> result_;
};

} // namespace storage
