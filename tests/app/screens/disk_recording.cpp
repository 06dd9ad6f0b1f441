/*
 * Builds a disk image that holds one recording per channel, then finds their paths through the
 * play API's disk search. WriteDiskWithRecording splits an H.264 file into access units, wraps
 * them as one recording stream and passes it to WriteDiskWithStream. That function writes the
 * image's partition and index layout, then copies the same stream bytes into each channel's
 * clusters. FindDiskRecordings searches the recording day and fills paths by channel.
 * PrepareDiskRecording runs writing and searching in that order and stops at the first failure.
 */
#include "disk_recording.h"

#include "engine/core/api/play_api.h"

#include "tests/engine/decoders_win32/access_units.h"
#include "tools/mkdisk/demo_disk.h"
#include "tools/mkdisk/riri_image.h"

#include <fstream>

namespace screens {
namespace {

constexpr std::uint64_t kPartitionStart = 2048;
constexpr std::uint64_t kPartitionSectors = 3800000;
constexpr std::uint32_t kSectorsPerCluster = 64;
constexpr std::uint32_t kFirstCluster = 1187; // the first data cluster of this partition
// Every channel shares this start time, and FindDiskRecordings' search range covers its day.
const std::uint32_t kStart = mkdisk::packed(2013, 5, 17, 10, 0, 0);

} // namespace

bool WriteDiskWithRecording(const std::string& h264_path, const std::string& image_path, std::string* error,
                            int channels)
{
    const std::vector<decoder_test::Bytes> pictures =
        decoder_test::h264_access_units(decoder_test::read_file(h264_path));
    // No access units means nothing to record, so error is set and no image is written.
    if (pictures.empty()) {
        *error = "no pictures in " + h264_path;
        return false;
    }
    return WriteDiskWithStream(mkdisk::h264_tqav_recording(pictures, kStart), image_path, error, channels);
}

bool WriteDiskWithStream(const mkstream::Bytes& stream, const std::string& image_path, std::string* error,
                         int channels)
{
    // 32768 bytes per cluster: 64 sectors of 512 bytes.
    const std::uint32_t cluster_bytes = kSectorsPerCluster * 512;
    // Rounds up, so a 1000-byte stream takes 2 sectors.
    const std::uint32_t sectors = static_cast<std::uint32_t>((stream.size() + 511) / 512);

    mkdisk::DiskSpec disk;
    disk.sectors = kPartitionStart + kPartitionSectors;
    mkdisk::PartitionSpec partition;
    partition.start = kPartitionStart;
    partition.sectors = kPartitionSectors;
    partition.sec_pre_clus = kSectorsPerCluster;
    // Also rounds up, so each channel gets a slot of whole clusters. Channel c starts at
    // kFirstCluster + c * clusters, with the slots back to back.
    const std::uint32_t clusters =
        static_cast<std::uint32_t>((stream.size() + cluster_bytes - 1) / cluster_bytes);
    for (int channel = 0; channel < channels; ++channel) {
        mkdisk::RecordingSpec recording;
        recording.first_cluster = kFirstCluster + static_cast<std::uint32_t>(channel) * clusters;
        recording.clusters = clusters;
        recording.channel = static_cast<unsigned>(channel);
        recording.start_time = kStart;
        // One second per cluster makes the partition end clusters seconds after kStart.
        recording.seconds_per_cluster = 1;
        // The sectors used in the last cluster. For 70 sectors in 2 clusters, this is 70 - 64 = 6.
        recording.end_length = static_cast<std::uint16_t>(sectors - (clusters - 1) * kSectorsPerCluster);
        recording.image = 2;
        disk.recordings.push_back(recording);
    }
    partition.start_time1 = kStart;
    partition.end_time1 = mkdisk::packed_later(kStart, clusters);
    // The last cluster of the last channel's slot. The index is marked synced up to the same
    // cluster.
    partition.current_cluster = kFirstCluster + static_cast<std::uint32_t>(channels) * clusters - 1;
    partition.index_synced_cluster = partition.current_cluster;
    disk.partitions.push_back(partition);
    if (!mkdisk::write_image(image_path, disk, error))
        return false;

    mkdisk::Geometry geometry;
    // Gives the data area's offset, needed to turn a cluster number into a byte position.
    mkdisk::compute_geometry(kPartitionSectors, kSectorsPerCluster, &geometry);
    std::fstream image(image_path, std::ios::in | std::ios::out | std::ios::binary);
    for (int channel = 0; channel < channels; ++channel) {
        const std::uint64_t first_cluster = kFirstCluster + std::uint64_t(channel) * clusters;
        // Channel 0 lands at sector 2048 + data_off + 1187 * 64, times 512 bytes.
        image.seekp(static_cast<std::streamoff>(
            (kPartitionStart + geometry.data_off + first_cluster * kSectorsPerCluster) * 512));
        image.write(reinterpret_cast<const char*>(stream.data()),
                    static_cast<std::streamsize>(stream.size()));
    }
    // Checked once after all writes. A failed open, seek or write sets the stream's fail state,
    // and that state stays set.
    if (!image) {
        *error = "cannot write the recordings into " + image_path;
        return false;
    }
    return true;
}

bool PrepareDiskRecording(const std::string& h264_path, const std::string& image_path, std::string* paths,
                          std::string* error, int channels)
{
    // The search runs only after the image has been written.
    return WriteDiskWithRecording(h264_path, image_path, error, channels) &&
           FindDiskRecordings(paths, error, channels);
}

bool FindDiskRecordings(std::string* paths, std::string* error, int channels)
{
    PLAY_InitDisk();
    const std::uint32_t range[12] = {2013, 5, 17, 0, 0, 0, 2013, 5, 17, 23, 59, 59};
    std::uint32_t count = 0;
    storage::SearchFileInfo* found = nullptr;
    // Channel 0 searches them all.
    if (PLAY_SearchFileStart(0, 0, range, &count, &found) < 0 ||
        count != static_cast<std::uint32_t>(channels)) {
        *error = "the search found " + std::to_string(count) + " recordings";
        // The search is ended on the failure path as well as on success.
        PLAY_SearchFileEnd();
        return false;
    }
    // Result channels count from 1, so channel n goes to paths[n - 1]. Other channels are skipped,
    // and paths must hold channels strings.
    for (std::uint32_t i = 0; i < count; ++i)
        if (found[i].channel >= 1 && found[i].channel <= static_cast<std::uint32_t>(channels))
            paths[found[i].channel - 1] = found[i].path;
    PLAY_SearchFileEnd();
    return true;
}

} // namespace screens
