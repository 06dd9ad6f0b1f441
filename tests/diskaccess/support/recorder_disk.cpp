#include "tests/diskaccess/support/recorder_disk.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace dornick_test {
namespace {

constexpr std::uint64_t kPartition2 = kPartition0 + 2 * kPartitionSectors;
constexpr std::uint64_t kLogStart = 4194304;

std::string TimeText(std::uint32_t t)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04u.%02u.%02u.%02u.%02u.%02u", 2000 + (t >> 26), t >> 22 & 0xF,
                  t >> 17 & 0x1F, t >> 12 & 0x1F, t >> 6 & 0x3F, t & 0x3F);
    return text;
}

void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Clusters and last-cluster length to hold `content_bytes` behind the index part.
void FitRecording(mkdisk::RecordingSpec& r, std::uint32_t sec_pre_clus, std::size_t content_bytes)
{
    const auto sectors = static_cast<std::uint32_t>(r.index_sectors + (content_bytes + 511) / 512);
    r.clusters = (sectors + sec_pre_clus - 1) / sec_pre_clus;
    r.end_length = static_cast<std::uint16_t>(sectors - (r.clusters - 1) * sec_pre_clus);
    r.payload = false;
}

} // namespace

mkdisk::PartitionSpec Partition(std::uint64_t start)
{
    mkdisk::PartitionSpec p;
    p.start = start;
    p.sectors = kPartitionSectors;
    return p;
}

mkdisk::RecordingSpec Recording(int partition, std::uint32_t first, std::uint32_t clusters, unsigned channel,
                                std::uint32_t start, std::uint32_t seconds_per_cluster)
{
    mkdisk::RecordingSpec r;
    r.partition = partition;
    r.first_cluster = first;
    r.clusters = clusters;
    r.channel = channel;
    r.start_time = start;
    r.seconds_per_cluster = seconds_per_cluster;
    r.end_length = 20;
    r.image = 2;
    r.payload = true;
    return r;
}

void CloseRing(mkdisk::DiskSpec& spec, int partition)
{
    const mkdisk::RecordingSpec* first = nullptr;
    const mkdisk::RecordingSpec* last = nullptr;
    for (const mkdisk::RecordingSpec& r : spec.recordings) {
        if (r.partition != partition)
            continue;
        first = first ? first : &r;
        last = &r;
    }
    mkdisk::PartitionSpec& p = spec.partitions[static_cast<std::size_t>(partition)];
    p.start_time1 = first->start_time;
    p.end_time1 = mkdisk::packed_later(last->start_time, last->clusters * last->seconds_per_cluster);
    p.current_cluster = last->first_cluster + last->clusters - 1;
    p.index_synced_cluster = p.current_cluster;
}

TempPath::TempPath(const std::string& suffix)
{
    static int serial = 0;
    const auto run = std::chrono::steady_clock::now().time_since_epoch().count();
    path_ = (std::filesystem::temp_directory_path() /
             ("dornick-" + std::to_string(run) + "-" + std::to_string(serial++) + suffix))
                .string();
}

TempPath::~TempPath()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

mkdisk::DiskSpec TwoPartitionDisk(std::size_t morning_bytes)
{
    mkdisk::DiskSpec spec;
    spec.sectors = kPartition2 + kPartitionSectors;
    spec.partitions = {Partition(kPartition0), mkdisk::PartitionSpec{}, Partition(kPartition2)};
    spec.partitions[1].sectors = 0;
    mkdisk::RecordingSpec indexed = Recording(0, kFirstData, 2, 0, mkdisk::packed(2013, 3, 9, 10, 0, 0), 60);
    indexed.index_sectors = 8;
    spec.recordings = {
        indexed,
        Recording(0, kFirstData + 2, 2, 1, mkdisk::packed(2013, 3, 9, 23, 50, 0), 600),
        Recording(0, kFirstData + 4, 1, 0, mkdisk::packed(2013, 3, 11, 8, 0, 0), 60),
        Recording(2, kFirstData, 1, 2, mkdisk::packed(2013, 3, 10, 12, 0, 0), 60),
    };
    if (morning_bytes != 0)
        FitRecording(spec.recordings[kMorningRecording], spec.partitions[0].sec_pre_clus, morning_bytes);
    CloseRing(spec, 0);
    CloseRing(spec, 2);
    return spec;
}

const std::vector<std::string> kDeviceLogTexts = {"2013-03-09 10:00:00Start$Disk$Admin$",
                                                  "2013-03-09 10:05:00Stop$Disk$Admin$done"};

mkdisk::DiskSpec DiskWithLog()
{
    mkdisk::DiskSpec spec = TwoPartitionDisk();
    AddDeviceLog(&spec.partitions[0], 1000, kDeviceLogTexts);
    return spec;
}

std::vector<std::string> ListedPaths(const mkdisk::DiskSpec& spec)
{
    std::vector<std::string> paths;
    for (const mkdisk::RecordingSpec& r : spec.recordings) {
        const std::uint32_t t = r.start_time;
        const std::uint32_t end = mkdisk::packed_later(t, r.clusters * r.seconds_per_cluster);
        char path[256];
        std::snprintf(path, sizeof path, "/mnt/idea%d/%04u-%02u-%02u/%03u/xxx_ch%u_%s_%s_R_FF.tqv", r.partition,
                      2000 + (t >> 26), t >> 22 & 0xF, t >> 17 & 0x1F, r.channel + 1, r.channel + 1,
                      TimeText(t).c_str(), TimeText(end).c_str());
        paths.push_back(path);
    }
    return paths;
}

std::uint64_t DataSector(const mkdisk::DiskSpec& spec, std::size_t recording)
{
    const mkdisk::RecordingSpec& r = spec.recordings.at(recording);
    const mkdisk::PartitionSpec& p = spec.partitions[static_cast<std::size_t>(r.partition)];
    mkdisk::Geometry g;
    mkdisk::compute_geometry(p.sectors, p.sec_pre_clus, &g);
    return p.start + g.data_off + static_cast<std::uint64_t>(r.first_cluster) * p.sec_pre_clus;
}

RecordingBytes ReadRecordingBytes(const std::string& image, const mkdisk::DiskSpec& spec, std::size_t recording)
{
    const mkdisk::RecordingSpec& r = spec.recordings.at(recording);
    const std::uint32_t spc = spec.partitions[static_cast<std::size_t>(r.partition)].sec_pre_clus;
    const std::uint64_t sectors = static_cast<std::uint64_t>(r.clusters - 1) * spc + r.end_length;
    std::vector<std::uint8_t> all(static_cast<std::size_t>(sectors * 512));
    std::ifstream in(image, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(DataSector(spec, recording) * 512));
    in.read(reinterpret_cast<char*>(all.data()), static_cast<std::streamsize>(all.size()));
    const std::size_t index = std::size_t{r.index_sectors} * 512;
    return RecordingBytes{{all.begin(), all.begin() + index}, {all.begin() + index, all.end()}};
}

void WriteContent(const std::string& image, const mkdisk::DiskSpec& spec, std::size_t recording,
                  const std::vector<std::uint8_t>& content)
{
    const mkdisk::RecordingSpec& r = spec.recordings.at(recording);
    std::fstream out(image, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(static_cast<std::streamoff>((DataSector(spec, recording) + r.index_sectors) * 512));
    out.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
}

void AddDeviceLog(mkdisk::PartitionSpec* partition, std::uint32_t limit, const std::vector<std::string>& texts)
{
    std::vector<std::uint8_t> log(kLogStart + 76 + 12 * texts.size(), 0);
    const char magic[] = "tarvellion log ver 1.01";
    std::copy(magic, magic + sizeof magic, log.begin() + kLogStart);
    Put32(log, kLogStart + 64, limit);
    Put32(log, kLogStart + 68, static_cast<std::uint32_t>(texts.size()));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::size_t entry = kLogStart + 76 + 12 * i;
        Put32(log, entry + 4, static_cast<std::uint32_t>(log.size() - kLogStart));
        Put32(log, entry + 8, static_cast<std::uint32_t>(texts[i].size()));
        log.insert(log.end(), texts[i].begin(), texts[i].end());
    }
    partition->device_log = log;
}

void WritePlainImage(const std::string& path, std::uint64_t sectors)
{
    std::ofstream(path, std::ios::binary) << "PLAIN DISK";
    std::filesystem::resize_file(path, sectors * 512);
}

void WriteImage(const std::string& path, const mkdisk::DiskSpec& spec)
{
    std::string error;
    if (!mkdisk::write_image(path, spec, &error))
        throw std::runtime_error(error);
}

void SetImageList(const std::string& list)
{
#if defined(_WIN32)
    _putenv_s("KESTRIN_DISK_IMAGES", list.c_str());
#else
    setenv("KESTRIN_DISK_IMAGES", list.c_str(), 1);
#endif
}

std::vector<std::uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool FileExists(const std::string& path)
{
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

} // namespace dornick_test
