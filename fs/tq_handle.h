// One entry of the file-system interface's table of 256 handles. Callers
// see only a pointer to it; the fields belong to tq_file, tq_find and the
// virtual files.
#pragma once

#include "fs/cluster_file.h"
#include "fs/packed_time.h"
#include "fs/time_search.h"

#include <cstdint>
#include <memory>

namespace riri {

class FsBlockPool;
struct Driver;

constexpr int kTqHandleCount = 256;

enum TqMode : std::uint8_t {
    kTqFree = 0,
    kTqWrite = 1,
    kTqRead = 2,
};

enum class TqKind : std::uint8_t {
    RecordingData = 0,
    RecordingIndex = 1,
    SummaryIndex = 2,
    PlayerArea = 3,
    DeviceLog = 4,
    WorkDirectory = 5,
    DayList = 6,
    FreeUsedArea = 7,
};

constexpr std::uint32_t kTqEmptyWindow = 0xFFFFFFFF;

struct TqHandle
{
    std::uint32_t size = 0;
    std::uint8_t mode = kTqFree;
    std::uint8_t channel = 0;
    std::uint8_t image_kind = 0;
    std::uint8_t record_type = 0;
    std::uint32_t open_tick = 0;
    Driver* driver = nullptr;
    // The file layer's state: current cluster and its directory item copy.
    ClusterFile file;
    TimeSearch search;
    PackedTime start_time = 0; // a search: the day being listed
    PackedTime next_start = 0;
    // Made by tq_findfirst; the channel a recording list asks for (255: any
    // channel, to the list's end).
    bool listing = false;
    unsigned list_channel = 0;

    FsBlockPool* pool = nullptr;
    void* block = nullptr;
    std::uint8_t* buffer = nullptr; // the first 512-aligned byte inside block
    std::uint32_t buffer_size = 0;
    std::uint32_t position = 0;
    std::uint32_t window_start = kTqEmptyWindow;
    std::uint64_t area_sector = 0;
    std::uint32_t limit = 0;
    std::uint32_t generation = 0;
    bool dirty = false;
    TqKind kind = TqKind::RecordingData;
    // Day list: 64 years x 13 months of day bits.
    std::unique_ptr<std::uint32_t[]> day_mask;
};

constexpr int kDayMaskYears = 64;
constexpr int kDayMaskMonths = 13;
constexpr int kDayMaskWords = kDayMaskYears * kDayMaskMonths;

} // namespace riri
