// The "listing" fixture mounted for the tests of the file interface, and
// what mkdisk wrote on it.
#pragma once

#include "fs/tq_file.h"
#include "tests/fs/fs_harness.h"

#include <cstdint>
#include <string>
#include <vector>

namespace riri::testing {

class ListingDisk
{
  public:
    ListingDisk();
    FsHarness& harness() { return harness_; }
    FileSystem& fs() { return harness_.fs(); }

    // Every byte of a file through tq_fread in chunks of `chunk` bytes.
    std::vector<std::uint8_t> read_all(TqHandle* h, std::uint32_t chunk);
    // The length through tell, seek to the end, tell, seek back.
    std::uint32_t length(TqHandle* h);

  private:
    TempImage image_;
    FsHarness harness_;
};

// Every byte from the handle's position on, through tq_fread in chunks of `chunk` bytes.
std::vector<std::uint8_t> read_to_end(FileSystem& fs, TqHandle* h, std::uint32_t chunk);

// Bytes [from, to) of a recording mkdisk wrote with payload from `first_cluster`.
std::vector<std::uint8_t> recording_bytes(std::uint32_t first_cluster, std::uint32_t from, std::uint32_t to);

constexpr const char* kDay18 = "/mnt/idea0/2013-05-18/001/";
constexpr const char* kNightName = "xxx_ch1_2013.05.17.23.58.00_2013.05.18.00.01.00_R_FF.tqv";
constexpr const char* kMorningName = "xxx_ch1_2013.05.18.08.00.00_2013.05.18.08.02.00_M_FF.tqv";
constexpr std::uint32_t kNightCluster = 1187;
constexpr std::uint32_t kMorningCluster = 1191;

} // namespace riri::testing
