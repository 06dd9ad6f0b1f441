// One partition known to the file system: its pdp and what the instance
// keeps beside it while it runs.
#pragma once

#include "fs/pdp.h"

#include <cstdint>

namespace riri {

constexpr int kDriverSlots = 32;
constexpr std::uint32_t kFreeSlotType = 255;
constexpr int kNoDriver = -1;
constexpr int kTimeSectionCount = 130;

// A run of clusters whose times grow with the cluster numbers.
struct TimeSection
{
    PackedTime start_time;
    PackedTime end_time;
    std::uint32_t start_cluster;
    std::uint32_t end_cluster;
};

struct Driver
{
    Pdp pdp;
    int ring_prev; // slot index in the per-type ring, kNoDriver when none
    int ring_next;
    std::uint32_t ring_key;
    // The partition's collision list (temp sector) and whether it changed.
    std::uint8_t temp_copy[512];
    bool temp_changed;
    TimeSection sections[kTimeSectionCount];
};

inline bool driver_is_free(const Driver& d)
{
    return d.pdp.type == kFreeSlotType;
}

// Types 0, 2 and 5..37 record; an error flag retires the driver.
inline bool driver_is_usable(const Driver& d)
{
    const std::uint32_t t = d.pdp.type;
    return (t == 0 || t == 2 || (t >= 5 && t < kDriverTypeCount)) && d.pdp.error_flag == 0;
}

inline std::uint16_t driver_disk(const Driver& d)
{
    return static_cast<std::uint16_t>(d.pdp.disk_number);
}

// First absolute sector past the partition's last cluster.
inline std::uint64_t driver_end_sector(const Driver& d)
{
    return d.pdp.partition_start + d.pdp.data_off +
           static_cast<std::uint64_t>(d.pdp.total_clus) * d.pdp.sec_pre_clus;
}

} // namespace riri
