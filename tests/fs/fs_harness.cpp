/*
 * Builds the test doubles behind FsHarness. Any Hullgate disk backend is wrapped in a
 * FaultInjectingDisk, which is installed process-wide with use_backend and cleared again by the
 * destructor. The FileSystem gets Hullgate's host services, except that the clock, tick, sleep and
 * trace are pointed at a HostState. peek and poke go to the inner backend, so they bypass the
 * injected faults and the call log that tests inspect through disk(). TempImage writes an mkdisk
 * image to a uniquely named temporary file and removes it, and ImageSnapshot keeps an image's
 * non-zero megabyte blocks so it can later list the sectors that changed.
 */
#include "tests/fs/fs_harness.h"

#include "fs/driver_table.h"
#include "fs/file_sys_init.h"
#include "platform/hullgate/file_disk_backend.h"
#include "platform/hullgate/hullgate_fs_host.h"
#include "platform/hullgate/system_disks.h"

#include "tools/mkdisk/fixtures.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace riri::testing {
namespace {

// Every host callback receives, as its context, the HostState pointer that was given to
// hullgate_fs_host.
HostState& state_of(void* context)
{
    return *static_cast<HostState*>(context);
}

PackedTime local_time(void* context)
{
    return state_of(context).now;
}
// Ticks stay at 0 and sleeps return at once, so timing does not vary between runs.
std::uint32_t tick(void*)
{
    return 0;
}
void sleep_ms(void*, std::uint32_t)
{
}

// Traces are kept only while keep_traces is set, and traced() searches only what was kept.
void keep_trace(void* context, const char* text)
{
    HostState& state = state_of(context);
    if (state.keep_traces)
        state.traces.emplace_back(text);
}

// The steady-clock stamp is fixed once per process and the atomic counter is shared, so every
// TempImage in a process gets its own name, even across threads.
std::string unique_image_path()
{
    static std::atomic<int> serial{0};
    static const auto run = std::chrono::steady_clock::now().time_since_epoch().count();
    const std::string name = "riri-test-" + std::to_string(run) + "-" + std::to_string(serial++) + ".img";
    return (std::filesystem::temp_directory_path() / name).string();
}

} // namespace

// Starts from Hullgate's host and replaces only the time, tick, sleep and trace callbacks.
FsHost hullgate_fs_host(HostState* state)
{
    FsHost host = hullgate::hullgate_fs_host(state);
    host.local_time = local_time;
    host.tick_ms = tick;
    host.sleep_ms = sleep_ms;
    host.trace = keep_trace;
    return host;
}

// A failed image write throws, carrying the error text from mkdisk.
TempImage::TempImage(const mkdisk::DiskSpec& spec) : path_(unique_image_path())
{
    std::string error;
    if (!mkdisk::write_image(path_, spec, &error))
        throw std::runtime_error(error);
}

TempImage::~TempImage()
{
    std::remove(path_.c_str());
}

namespace {

constexpr std::size_t kSnapshotBlock = 1 << 20;

// Reads the file in 1 MiB blocks and passes each one with its byte offset. A short last block is
// zero-padded so comparisons always see full blocks, an empty read ends the walk, and the same
// buffer is reused for every block.
template <typename Visit> void for_each_block(const std::string& path, Visit visit)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> block(kSnapshotBlock);
    for (std::uint64_t at = 0;; at += kSnapshotBlock) {
        in.read(reinterpret_cast<char*>(block.data()), static_cast<std::streamsize>(block.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        if (got == 0)
            return;
        std::fill(block.begin() + static_cast<std::ptrdiff_t>(got), block.end(), 0);
        visit(at, block);
    }
}

const std::vector<std::uint8_t>& zero_block()
{
    static const std::vector<std::uint8_t> zeros(kSnapshotBlock);
    return zeros;
}

} // namespace

ImageSnapshot::ImageSnapshot(const std::string& path) : path_(path)
{
    // Only blocks with a non-zero byte are stored, and an absent block stands for zeros.
    for_each_block(path, [&](std::uint64_t at, const std::vector<std::uint8_t>& block) {
        if (block != zero_block())
            blocks_[at] = block;
    });
}

// Rereads the file and compares each block that differs from its stored copy, or from zeros, 512
// bytes at a time; a change at byte 1536 of the block at 1048576 gives sector (1048576 + 1536) /
// 512 = 2051.
std::vector<std::uint64_t> ImageSnapshot::changed_sectors() const
{
    std::vector<std::uint64_t> changed;
    for_each_block(path_, [&](std::uint64_t at, const std::vector<std::uint8_t>& block) {
        const auto old = blocks_.find(at);
        const std::vector<std::uint8_t>& before = old == blocks_.end() ? zero_block() : old->second;
        if (before == block)
            return;
        for (std::size_t s = 0; s < kSnapshotBlock; s += 512)
            if (std::memcmp(&before[s], &block[s], 512) != 0)
                changed.push_back((at + s) / 512);
    });
    return changed;
}

mkdisk::DiskSpec fixture_disk(const std::string& name)
{
    mkdisk::DiskSpec spec;
    if (!mkdisk::fixture(name, &spec))
        throw std::runtime_error("no fixture " + name);
    return spec;
}

mkdisk::DiskSpec standard_disk(std::uint64_t start)
{
    mkdisk::DiskSpec spec;
    spec.sectors = 8000000;
    mkdisk::PartitionSpec p;
    p.start = start;
    p.sectors = 3800000;
    p.sec_pre_clus = 64;
    spec.partitions.push_back(p);
    return spec;
}

// inner_ must be read before disks is moved into the wrapper.
FsHarness::FsHarness(std::unique_ptr<hullgate::DiskBackend> disks) : inner_(disks.get())
{
    auto faulty = std::make_unique<hullgate::FaultInjectingDisk>(std::move(disks));
    disk_ = faulty.get();
    hullgate::use_backend(std::move(faulty));
    fs_ = std::make_unique<FileSystem>(hullgate_fs_host(&host_));
}

FsHarness::FsHarness(const std::string& image_path) : FsHarness(hullgate::open_image_disks({image_path}))
{
}

FsHarness::~FsHarness()
{
    hullgate::use_backend(nullptr);
}

// Passes the shutdown time by address and reports the count of usable partitions only when a
// pointer is given.
int FsHarness::init(std::uint32_t* usable, PackedTime shutdown)
{
    std::uint32_t count = 0;
    const int result = tq_file_sys_init(*fs_, &count, &shutdown);
    if (usable)
        *usable = count;
    return result;
}

// Throws when get_pdp has no driver for that disk and partition.
Driver& FsHarness::driver(std::uint16_t disk, std::uint32_t partition)
{
    Driver* d = get_pdp(*fs_, disk, partition);
    if (!d)
        throw std::runtime_error("no driver");
    return *d;
}

std::vector<std::uint8_t> FsHarness::peek(std::uint64_t sector, int disk)
{
    std::vector<std::uint8_t> bytes(512);
    inner_->read(disk, sector, 1, bytes.data());
    return bytes;
}

// The bytes are zero-padded or cut to one 512-byte sector before the write.
void FsHarness::poke(std::uint64_t sector, const std::vector<std::uint8_t>& bytes, int disk)
{
    std::vector<std::uint8_t> whole = bytes;
    whole.resize(512);
    inner_->write(disk, sector, 1, whole.data());
}

bool FsHarness::traced(const std::string& fragment) const
{
    for (const std::string& t : host_.traces)
        if (t.find(fragment) != std::string::npos)
            return true;
    return false;
}

} // namespace riri::testing
