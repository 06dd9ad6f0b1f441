// The record of one recording found on the disk, as callers read it by
// offset: 704 bytes, little-endian.
#pragma once

#include "fs/tq_find.h"

#include <cstddef>
#include <cstdint>

namespace storage {

constexpr std::size_t kSearchPathSize = 512;

struct SearchFileInfo
{
    std::uint32_t channel;  // counted from 1
    std::uint32_t start[6]; // year, month, day, hour, minute, second
    std::uint32_t end[6];
    std::uint32_t partition; // 0..3
    std::uint32_t disk;
    std::uint32_t reserved;
    riri::TqFindData find_data; // as the listing returned it
    char path[kSearchPathSize]; // "/mnt/ide%c%d/%04d-%02d-%02d/%03d/%s"
};

static_assert(sizeof(SearchFileInfo) == 704, "callers read SearchFileInfo by offset");
static_assert(offsetof(SearchFileInfo, start) == 4 && offsetof(SearchFileInfo, end) == 28 &&
                  offsetof(SearchFileInfo, partition) == 52 && offsetof(SearchFileInfo, disk) == 56 &&
                  offsetof(SearchFileInfo, find_data) == 64 && offsetof(SearchFileInfo, path) == 192,
              "SearchFileInfo layout");

} // namespace storage
