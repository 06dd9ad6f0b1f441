#include "tests/fs/fs_harness.h"

#include "fs/driver_table.h"
#include "fs/file_sys_init.h"
#include "platform/hullgate/file_disk_backend.h"
#include "platform/hullgate/hullgate.h"
#include "platform/hullgate/system_disks.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace riri::testing {
namespace {

HostState& state_of(void* context)
{
    return *static_cast<HostState*>(context);
}

int read_sectors(void*, std::uint16_t disk, std::uint16_t count, std::uint64_t sector, void* buffer)
{
    return ide_read64(disk, count, static_cast<std::uint32_t>(sector),
                      static_cast<std::uint32_t>(sector >> 32), buffer);
}

int write_sectors(void*, std::uint16_t disk, std::uint16_t count, std::uint64_t sector, const void* data)
{
    return ide_write64(disk, count, static_cast<std::uint32_t>(sector),
                       static_cast<std::uint32_t>(sector >> 32), data);
}

int get_info(void*, TqDiskInfo* info)
{
    static_assert(sizeof(ide_disk_info) == sizeof(TqDiskInfo), "same record");
    return ide_getinfo64(reinterpret_cast<ide_disk_info*>(info));
}

void wakeup(void*, std::uint16_t disk)
{
    ide_wakeup(disk);
}
PackedTime local_time(void* context)
{
    return state_of(context).now;
}
std::uint32_t tick(void*)
{
    return 0;
}
void sleep_ms(void*, std::uint32_t)
{
}

void keep_trace(void* context, const char* text)
{
    HostState& state = state_of(context);
    if (state.keep_traces)
        state.traces.emplace_back(text);
}

std::string unique_image_path()
{
    static std::atomic<int> serial{0};
    static const auto run = std::chrono::steady_clock::now().time_since_epoch().count();
    const std::string name = "riri-test-" + std::to_string(run) + "-" + std::to_string(serial++) + ".img";
    return (std::filesystem::temp_directory_path() / name).string();
}

} // namespace

FsHost hullgate_fs_host(HostState* state)
{
    return FsHost{state,      read_sectors, write_sectors, get_info,  wakeup,
                  local_time, tick,         sleep_ms,      keep_trace};
}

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

int FsHarness::init(std::uint32_t* usable)
{
    std::uint32_t count = 0;
    const PackedTime zero = 0;
    const int result = tq_file_sys_init(*fs_, &count, &zero);
    if (usable)
        *usable = count;
    return result;
}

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
