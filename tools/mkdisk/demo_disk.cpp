/*
 * Builds the demo disk image: each named raw H.264 stream in the stream folder is split into
 * access units, and every channel of every section wraps its stream's units into a TQAV recording
 * with a GPS fix and a key frame each second. The recordings take consecutive clusters of one
 * partition, starting at kFirstCluster, and their sizes, times and cluster counts go into a
 * DiskSpec. write_image writes the image's structures first. A second pass then reopens that
 * existing file for update and writes each recording's bytes at the cluster offset that
 * compute_geometry gives for the same partition and cluster size.
 */
#include "tools/mkdisk/demo_disk.h"

#include "tools/mkstream/crc32.h"
#include "tools/mkstream/tqav_writer.h"

#include <fstream>
#include <iterator>
#include <string>

namespace mkdisk {
namespace {

constexpr std::uint32_t kFrameRate = 25;
constexpr std::uint8_t kCodecH264 = 2;
constexpr std::uint8_t kProgressive = 2;
constexpr std::uint8_t kGpsFrame = 10;
constexpr std::uint64_t kPartitionStart = 2048;
constexpr std::uint64_t kPartitionSectors = 3800000;
constexpr std::uint32_t kSectorsPerCluster = 64;
constexpr std::uint32_t kClusterBytes = kSectorsPerCluster * 512;
constexpr std::uint32_t kFirstCluster = 1187; // the first data cluster of this partition
constexpr std::uint32_t kSectionGapSeconds = 60;

using mkstream::Bytes;

// The access units of a raw stream: each begins at a delimiter NAL unit.
std::vector<Bytes> access_units(const Bytes& stream)
{
    std::vector<Bytes> units;
    std::size_t begin = std::string::npos;
    // The bound keeps stream[i + 4], the NAL header byte, inside the stream.
    for (std::size_t i = 0; i + 4 < stream.size(); ++i) {
        const bool delimiter = stream[i] == 0 && stream[i + 1] == 0 && stream[i + 2] == 0 &&
                               stream[i + 3] == 1 && (stream[i + 4] & 0x1F) == 9;
        if (!delimiter)
            continue;
        if (begin != std::string::npos)
            units.emplace_back(stream.begin() + static_cast<std::ptrdiff_t>(begin),
                               stream.begin() + static_cast<std::ptrdiff_t>(i));
        begin = i;
    }
    if (begin != std::string::npos)
        units.emplace_back(stream.begin() + static_cast<std::ptrdiff_t>(begin), stream.end());
    return units;
}

// A 128-byte GPS record: longitude and latitude x 3,600,000 at bytes 4 and 8,
// moving east a little every second.
Bytes gps_fix(int channel, std::uint32_t second)
{
    Bytes record(128, 0);
    // At second 0 the longitude is about 410,605,200, and each second adds 1,440. Each channel
    // adds 720 to the latitude. The casts truncate.
    const std::uint32_t longitude = static_cast<std::uint32_t>((114.0570 + 0.0004 * second) * 3600000.0);
    const std::uint32_t latitude = static_cast<std::uint32_t>((22.5430 + 0.0002 * channel) * 3600000.0);
    // Little-endian: the low byte goes first.
    for (int i = 0; i < 4; ++i) {
        record[4 + i] = static_cast<std::uint8_t>(longitude >> (8 * i));
        record[8 + i] = static_cast<std::uint8_t>(latitude >> (8 * i));
    }
    return record;
}

Bytes device_log(int channels)
{
    const std::string text = "2013-05-17 09:59:50 power on\n"
                             "2013-05-17 09:59:58 disk mounted\n"
                             "2013-05-17 10:00:00 recording started, " +
                             std::to_string(channels) +
                             " channels\n"
                             "2013-05-17 10:00:01 GPS fix\n"
                             "2013-05-17 10:01:04 recording stopped\n";
    return Bytes(text.begin(), text.end());
}

} // namespace

Bytes h264_tqav_recording(const std::vector<Bytes>& pictures, std::uint32_t start, int gps_channel,
                          int bad_crc_frame, std::uint32_t width, std::uint32_t height)
{
    Bytes out;
    for (std::uint32_t i = 0; i < pictures.size(); ++i) {
        // 25 frames a second: frames 0, 25, 50 and so on are key frames, and frame 30 falls in
        // second 1.
        const std::uint32_t second = i / kFrameRate;
        const std::uint32_t time = packed_later(start, second);
        const bool key = i % kFrameRate == 0;
        // The GPS data frame goes before its key frame and carries the same packed time.
        if (key && gps_channel >= 0)
            mkstream::PutBytes(out, mkstream::TqavDataFrame(kGpsFrame, time, gps_fix(gps_channel, second)));
        mkstream::TqavFrameSpec spec;
        spec.type = key ? mkstream::kTqavKey : mkstream::kTqavP;
        // Sequence numbers count from 1.
        spec.sequence = i + 1;
        spec.packed_time = time;
        if (key) {
            spec.extensions = mkstream::TqavPictureItem(kProgressive, width, height);
            mkstream::PutBytes(spec.extensions, mkstream::TqavCodecItem(kCodecH264, kFrameRate));
        }
        spec.content = pictures[i];
        // With a bad frame asked for, every frame gets a CRC item appended after any picture and
        // codec items. XOR with 1 flips only the lowest bit of the chosen frame's CRC.
        if (bad_crc_frame >= 0) {
            const std::uint32_t crc = mkstream::Crc32(spec.content.data(), spec.content.size());
            const std::uint32_t wrong = i == static_cast<std::uint32_t>(bad_crc_frame) ? 1 : 0;
            mkstream::PutBytes(spec.extensions,
                               mkstream::TqavCheckValueItem(crc ^ wrong, mkstream::kCheckCrc32));
        }
        mkstream::PutBytes(out, mkstream::TqavFrame(spec));
    }
    return out;
}

bool write_demo_disk(const std::string& image_path, const std::string& stream_folder, DiskSpec* spec,
                     std::string* error, int channels)
{
    // Checked before any file is read, so *error is the only output on failure.
    if (channels < 1 || channels > kDemoMostChannels) {
        *error = "a demo disk has 1 to " + std::to_string(kDemoMostChannels) + " channels";
        return false;
    }
    std::vector<std::vector<Bytes>> pictures;
    for (const char* name : kDemoStreamNames) {
        const std::string path = stream_folder + "/" + name + ".h264";
        // A missing file reads as an empty stream, which yields no units and so the "no pictures"
        // error.
        std::ifstream in(path, std::ios::binary);
        const Bytes stream{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        pictures.push_back(access_units(stream));
        if (pictures.back().empty()) {
            *error = "no pictures in " + path;
            return false;
        }
    }

    DiskSpec disk;
    disk.sectors = kPartitionStart + kPartitionSectors;
    PartitionSpec partition;
    partition.start = kPartitionStart;
    partition.sectors = kPartitionSectors;
    partition.sec_pre_clus = kSectorsPerCluster;
    partition.device_log = device_log(channels);
    std::vector<Bytes> streams;
    std::uint32_t next_cluster = kFirstCluster;
    const std::uint32_t first_start = packed(2013, 5, 17, 10, 0, 0);
    std::uint32_t last_end = first_start;
    for (int section = 0; section < kDemoSections; ++section) {
        // Section 1 starts 60 seconds after section 0.
        const std::uint32_t start = packed_later(first_start, section * kSectionGapSeconds);
        for (int channel = 0; channel < channels; ++channel) {
            // Channels beyond 4 reuse stream channel % 4, so channel 5 plays smptebars.
            const std::vector<Bytes>& units = pictures[static_cast<std::size_t>(channel % kDemoChannels)];
            streams.push_back(h264_tqav_recording(units, start, channel));
            const std::size_t bytes = streams.back().size();
            // Both counts round up. For example, 100,000 bytes give 4 clusters of 32,768 bytes and
            // 196 sectors. end_length is then 196 - 3 * 64 = 4 sectors used in the last cluster.
            const auto clusters = static_cast<std::uint32_t>((bytes + kClusterBytes - 1) / kClusterBytes);
            const auto sectors = static_cast<std::uint32_t>((bytes + 511) / 512);
            RecordingSpec r;
            r.first_cluster = next_cluster;
            r.clusters = clusters;
            r.channel = static_cast<unsigned>(channel);
            r.start_time = start;
            // The directory's times cover the whole stream.
            const std::uint32_t seconds = (static_cast<std::uint32_t>(units.size()) + kFrameRate - 1) / kFrameRate;
            r.seconds_per_cluster = (seconds + clusters - 1) / clusters;
            r.end_length = static_cast<std::uint16_t>(sectors - (clusters - 1) * kSectorsPerCluster);
            r.image = 2;
            disk.recordings.push_back(r);
            // Recordings lie back to back, ordered by section and then by channel.
            next_cluster += clusters;
            // The end is clusters * seconds_per_cluster after the start, which can exceed the
            // stream's own seconds; the last recording built sets it.
            last_end = packed_later(start, clusters * r.seconds_per_cluster);
        }
    }
    partition.start_time1 = first_start;
    partition.end_time1 = last_end;
    // The write position is the last cluster used.
    partition.current_cluster = next_cluster - 1;
    partition.index_synced_cluster = partition.current_cluster;
    disk.partitions.push_back(partition);
    // write_image must create the file before the update pass below, which opens it without
    // truncating.
    if (!write_image(image_path, disk, error))
        return false;

    Geometry geometry;
    compute_geometry(kPartitionSectors, kSectorsPerCluster, &geometry);
    std::fstream image(image_path, std::ios::in | std::ios::out | std::ios::binary);
    for (std::size_t i = 0; i < streams.size(); ++i) {
        const std::uint64_t first = disk.recordings[i].first_cluster;
        // The byte offset is (2048 + data_off + first_cluster * 64) * 512.
        image.seekp(static_cast<std::streamoff>(
            (kPartitionStart + geometry.data_off + first * kSectorsPerCluster) * 512));
        image.write(reinterpret_cast<const char*>(streams[i].data()),
                    static_cast<std::streamsize>(streams[i].size()));
    }
    // The stream's failure state persists, so one check after the loop catches a failed open or
    // any failed seek or write.
    if (!image) {
        *error = "cannot write the recordings into " + image_path;
        return false;
    }
    *spec = disk;
    return true;
}

} // namespace mkdisk
