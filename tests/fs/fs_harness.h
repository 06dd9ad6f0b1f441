// One file-system instance over Hullgate's exported functions, with the
// disks behind them swapped for a fault-injecting disk, a fixed clock and
// captured traces.
#pragma once

#include "fs/file_system.h"
#include "platform/hullgate/disk_backend.h"
#include "platform/hullgate/fault_injecting_disk.h"
#include "tools/mkdisk/riri_image.h"

#include <memory>
#include <string>
#include <vector>

namespace riri::testing {

// Clock and trace sink behind the host services.
struct HostState
{
    PackedTime now = 0;
    std::vector<std::string> traces;
    bool keep_traces = true;
};

// The services of a host that reaches its disks through Hullgate.
FsHost hullgate_fs_host(HostState* state);

// A sparse image file written by mkdisk, removed again at the end.
class TempImage
{
  public:
    explicit TempImage(const mkdisk::DiskSpec& spec);
    ~TempImage();
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// 8,000,000-sector disk with one 3,800,000-sector partition of 64-sector
// clusters at `start`: rev_clus 1187, data_off 12800, total_clus 59175.
mkdisk::DiskSpec standard_disk(std::uint64_t start);

class FsHarness
{
  public:
    explicit FsHarness(std::unique_ptr<hullgate::DiskBackend> disks);
    explicit FsHarness(const std::string& image_path);
    ~FsHarness();

    FileSystem& fs() { return *fs_; }
    hullgate::FaultInjectingDisk& disk() { return *disk_; }
    HostState& host() { return host_; }

    // tq_file_sys_init with the zero shutdown time; the usable count in *usable.
    int init(std::uint32_t* usable = nullptr);
    Driver& driver(std::uint16_t disk = 0, std::uint32_t partition = 0);

    // Sector contents straight from the disk, outside the call log.
    std::vector<std::uint8_t> peek(std::uint64_t sector, int disk = 0);
    void poke(std::uint64_t sector, const std::vector<std::uint8_t>& bytes, int disk = 0);

    bool traced(const std::string& fragment) const;

  private:
    HostState host_;
    hullgate::DiskBackend* inner_;
    hullgate::FaultInjectingDisk* disk_;
    std::unique_ptr<FileSystem> fs_;
};

} // namespace riri::testing
