// The vehicle disks of the disk-access library's tests, written by mkdisk:
// a recorder's disk with partitions 0 and 2 whose days run over the night
// when New York's clocks went forward, a disk that is no recorder's, and
// the images named in KESTRIN_DISK_IMAGES.
#pragma once

#include "tools/mkdisk/riri_image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dornick_test {

// A path in the temporary folder, removed at the end.
class TempPath
{
  public:
    explicit TempPath(const std::string& suffix);
    ~TempPath();
    TempPath(const TempPath&) = delete;
    TempPath& operator=(const TempPath&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

constexpr std::uint64_t kPartitionSectors = 3800000;
constexpr std::uint64_t kPartition0 = 2048;
constexpr std::uint32_t kFirstData = 1187; // rev_clus of a 3,800,000-sector partition of 64-sector clusters

// A partition of kPartitionSectors from `start`.
mkdisk::PartitionSpec Partition(std::uint64_t start);
// A closed recording with payload, 20 sectors in its last cluster.
mkdisk::RecordingSpec Recording(int partition, std::uint32_t first, std::uint32_t clusters, unsigned channel,
                                std::uint32_t start, std::uint32_t seconds_per_cluster);
// Section 1 of a partition from its first recording to the end of its last.
void CloseRing(mkdisk::DiskSpec& spec, int partition);

// Partition 0: channel 1 at 2013-03-09 10:00 with a 4096-byte TQII index
// part, channel 2 from 23:50 to 00:10 of 2013-03-10, channel 1 at
// 2013-03-11 08:00; partition 2: channel 3 at 2013-03-10 12:00. Partition 1
// is not in use. With morning_bytes the recording of 2013-03-11 is laid out
// to hold that much content (WriteContent), a minute per cluster.
mkdisk::DiskSpec TwoPartitionDisk(std::size_t morning_bytes = 0);
constexpr std::size_t kIndexedRecording = 0;
constexpr std::size_t kNightRecording = 1;
constexpr std::size_t kMorningRecording = 2;

// The two-partition disk with a device log of two entries on partition 0.
extern const std::vector<std::string> kDeviceLogTexts;
mkdisk::DiskSpec DiskWithLog();

// The paths the search lists for the disk's recordings, disk letter 'a', in
// the search's order (partition, day, channel).
std::vector<std::string> ListedPaths(const mkdisk::DiskSpec& spec);

// The image's sector where a recording's first cluster begins.
std::uint64_t DataSector(const mkdisk::DiskSpec& spec, std::size_t recording);

// The recorder's own bytes of a recording as they lie on the image: its
// index part and its data.
struct RecordingBytes
{
    std::vector<std::uint8_t> index;
    std::vector<std::uint8_t> data;
};
RecordingBytes ReadRecordingBytes(const std::string& image, const mkdisk::DiskSpec& spec, std::size_t recording);

// Writes a recording's content behind its index part.
void WriteContent(const std::string& image, const mkdisk::DiskSpec& spec, std::size_t recording,
                  const std::vector<std::uint8_t>& content);

// The device log "info.log" at 4 MiB into the partition's log area: a
// header with index limit and count, and the entries' texts.
void AddDeviceLog(mkdisk::PartitionSpec* partition, std::uint32_t limit, const std::vector<std::string>& texts);

// A sparse image whose sector 0 is no recorder's.
void WritePlainImage(const std::string& path, std::uint64_t sectors);
void WriteImage(const std::string& path, const mkdisk::DiskSpec& spec);

// KESTRIN_DISK_IMAGES for the next scan of the drives.
void SetImageList(const std::string& list);

std::vector<std::uint8_t> ReadFile(const std::string& path);
bool FileExists(const std::string& path);

} // namespace dornick_test
