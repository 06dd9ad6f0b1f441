// Finding the next cluster of a channel or of a file by walking the index
// area.
#pragma once

#include <cstdint>

namespace riri {

struct FileSystem;
struct Driver;

enum NextClusterMode : int {
    kNextToWrite = 1,       // next cluster to write; bad clusters are marked and skipped
    kNextOfChannel = 2,     // next cluster of a channel
    kNextFileOfChannel = 3, // next file start of a channel
    kNextOfFile = 9,        // DOWN_CLUS: next cluster of the same file
    kNextFileStart = 10,    // next file start of any channel
};

constexpr unsigned kAnyChannel = 255;

// 0 found; 3 none in range; 4 no buffer; 11 the channel's next cluster
// starts another file (mode 9). bound 0: the ring section that holds c.
int get_next_clus_no(FileSystem& fs, const Driver& d, int mode, std::uint32_t c, std::uint32_t bound,
                     std::uint32_t* next, unsigned channel);

// What callers use: 13 when the partition has no index area, and 11 read as 3.
int next_cluster(FileSystem& fs, const Driver& d, int mode, std::uint32_t c, std::uint32_t bound,
                 std::uint32_t* next, unsigned channel);

} // namespace riri
