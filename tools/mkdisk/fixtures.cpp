#include "tools/mkdisk/fixtures.h"

#include "tools/mkdisk/wrapped_fixtures.h"

#include <cstdio>

namespace mkdisk {
namespace {

constexpr std::uint32_t kFirstData =
    1187; // rev_clus of the 3,800,000-sector partition with 64-sector clusters
constexpr std::uint32_t kTotal = 59175;

DiskSpec one_partition(std::uint32_t sec_pre_clus)
{
    DiskSpec spec;
    spec.sectors = kFixtureStart + 3800000;
    PartitionSpec p;
    p.start = kFixtureStart;
    p.sectors = 3800000;
    p.sec_pre_clus = sec_pre_clus;
    spec.partitions.push_back(p);
    return spec;
}

RecordingSpec recording(std::uint32_t first, std::uint32_t clusters, unsigned channel, std::uint32_t start)
{
    RecordingSpec r;
    r.first_cluster = first;
    r.clusters = clusters;
    r.channel = channel;
    r.start_time = start;
    r.end_length = 20;
    return r;
}

// Section 1 from the first recording to the end of the last.
void close_ring(DiskSpec& spec)
{
    PartitionSpec& p = spec.partitions[0];
    const RecordingSpec& first = spec.recordings.front();
    const RecordingSpec& last = spec.recordings.back();
    p.start_time1 = first.start_time;
    p.end_time1 = packed_later(last.start_time, last.clusters * last.seconds_per_cluster);
    p.current_cluster = last.first_cluster + last.clusters - 1;
    p.index_synced_cluster = p.current_cluster;
}

DiskSpec clean()
{
    DiskSpec spec = one_partition(64);
    RecordingSpec a = recording(kFirstData, 3, 0, packed(2013, 5, 17, 10, 0, 0));
    a.payload = true;
    spec.recordings.push_back(a);
    spec.recordings.push_back(recording(kFirstData + 3, 2, 1, packed(2013, 5, 17, 10, 3, 0)));
    close_ring(spec);
    return spec;
}

// 4096-sector clusters (rev_clus 18): a closed file, a file whose last
// written cluster links to one never written, and a file still open.
DiskSpec open()
{
    DiskSpec spec = one_partition(4096);
    spec.recordings.push_back(recording(18, 2, 0, packed(2013, 5, 17, 11, 0, 0)));
    RecordingSpec dangling = recording(20, 2, 3, packed(2013, 5, 17, 11, 2, 0));
    dangling.end_length = 0;
    dangling.successor_unwritten = true;
    spec.recordings.push_back(dangling);
    RecordingSpec open = recording(22, 3, 2, packed(2013, 5, 17, 11, 4, 0));
    open.open = true;
    open.end_length = 0;
    open.image = 3;
    open.index_written = false;
    spec.recordings.push_back(open);
    close_ring(spec);
    PartitionSpec& p = spec.partitions[0];
    p.close_state = 0;
    p.current_cluster = 21; // the last save
    p.index_synced_cluster = 19;
    return spec;
}

// "open" on a partition of driver type 4, whose repair ends open files at
// the shutdown time.
DiskSpec open_type4()
{
    DiskSpec spec = open();
    spec.partitions[0].type = 4;
    return spec;
}

// The write position within 256 clusters of the end: wraps at start-up.
DiskSpec full()
{
    DiskSpec spec = one_partition(64);
    RecordingSpec oldest = recording(kFirstData, 314, 0, packed(2013, 5, 17, 8, 0, 0));
    spec.recordings.push_back(oldest);
    spec.recordings.push_back(recording(kTotal - 101, 2, 0, packed(2013, 5, 17, 20, 0, 0)));
    close_ring(spec);
    return spec;
}

// Channel 3: two files begun at 10:00:00 (repeat 0 and 1), then one at 10:00:05.
DiskSpec same_second()
{
    DiskSpec spec = one_partition(64);
    const std::uint32_t t = packed(2013, 5, 17, 10, 0, 0);
    spec.recordings.push_back(recording(kFirstData, 1, 3, t));
    RecordingSpec second = recording(kFirstData + 1, 1, 3, t);
    second.repeat_no = 1;
    spec.recordings.push_back(second);
    spec.recordings.push_back(recording(kFirstData + 2, 1, 3, packed_later(t, 5)));
    for (RecordingSpec& r : spec.recordings)
        r.seconds_per_cluster = 4;
    close_ring(spec);
    return spec;
}

// Channels 0 and 1 across midnight, then a clock set back to noon of the
// first day: a collision starts a second time section at cluster 1194.
DiskSpec two_days()
{
    DiskSpec spec = one_partition(64);
    spec.recordings.push_back(recording(kFirstData, 2, 0, packed(2013, 5, 17, 23, 57, 0)));
    spec.recordings.push_back(recording(kFirstData + 2, 1, 1, packed(2013, 5, 17, 23, 58, 0)));
    spec.recordings.push_back(recording(kFirstData + 3, 2, 0, packed(2013, 5, 18, 0, 0, 0)));
    spec.recordings.push_back(recording(kFirstData + 5, 1, 1, packed(2013, 5, 18, 0, 1, 0)));
    spec.recordings.push_back(recording(kFirstData + 6, 1, 0, packed(2013, 5, 18, 0, 5, 0)));
    spec.recordings.push_back(recording(kFirstData + 7, 2, 0, packed(2013, 5, 17, 12, 0, 0)));
    close_ring(spec);
    PartitionSpec& p = spec.partitions[0];
    p.end_time1 = packed(2013, 5, 17, 12, 2, 0);
    p.collisions.push_back(kFirstData + 7);
    return spec;
}

// Two bad clusters right after the write position.
DiskSpec bad_clusters()
{
    DiskSpec spec = one_partition(64);
    spec.recordings.push_back(recording(kFirstData, 2, 0, packed(2013, 5, 17, 9, 0, 0)));
    close_ring(spec);
    spec.partitions[0].bad_clusters = {kFirstData + 2, kFirstData + 3};
    return spec;
}

// What a listing and its readers see: a channel-0 recording across midnight
// with a TQII index part, a picture recording of channel 1, a recording whose
// index length is only in its TQII header, one of an unknown type two days
// later, a device log and the pdp bytes of the work-directory record.
DiskSpec listing()
{
    DiskSpec spec = one_partition(64);
    RecordingSpec night = recording(kFirstData, 3, 0, packed(2013, 5, 17, 23, 58, 0));
    night.image = 2;
    night.payload = true;
    night.index_sectors = 2;
    RecordingSpec picture = recording(kFirstData + 3, 1, 1, packed(2013, 5, 18, 7, 0, 0));
    picture.record_type = 1;
    RecordingSpec morning = recording(kFirstData + 4, 2, 0, packed(2013, 5, 18, 8, 0, 0));
    morning.image = 2;
    morning.record_type = 2;
    morning.payload = true;
    morning.index_sectors = 4;
    morning.index_length_in_item = false;
    RecordingSpec later = recording(kFirstData + 6, 1, 0, packed(2013, 5, 20, 9, 0, 0));
    later.image = 2;
    later.record_type = 5;
    spec.recordings = {night, picture, morning, later};
    close_ring(spec);
    PartitionSpec& p = spec.partitions[0];
    for (std::uint8_t i = 0; i < 32; ++i)
        p.work_dir_bytes.push_back(static_cast<std::uint8_t>(0xA0 + i));
    p.work_dir_word = 0x12345678;
    for (unsigned i = 0; i < 1300; ++i)
        p.device_log.push_back(static_cast<std::uint8_t>(i * 31 + 7));
    return spec;
}

std::string time_text(std::uint32_t t)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", 2000 + (t >> 26), t >> 22 & 0xF,
                  t >> 17 & 0x1F, t >> 12 & 0x1F, t >> 6 & 0x3F, t & 0x3F);
    return text;
}

} // namespace

std::vector<std::string> fixture_names()
{
    return {"clean",        "open",    "open-type4", "full",    "same-second",         "two-days",
            "bad-clusters", "listing", "wrapped",    "wrapped-same-channel"};
}

bool fixture(const std::string& name, DiskSpec* spec)
{
    if (name == "clean")
        *spec = clean();
    else if (name == "open")
        *spec = open();
    else if (name == "open-type4")
        *spec = open_type4();
    else if (name == "full")
        *spec = full();
    else if (name == "same-second")
        *spec = same_second();
    else if (name == "two-days")
        *spec = two_days();
    else if (name == "bad-clusters")
        *spec = bad_clusters();
    else if (name == "listing")
        *spec = listing();
    else if (name == "wrapped" || name == "wrapped-same-channel")
        *spec = wrapped_ring(name == "wrapped-same-channel");
    else
        return false;
    return true;
}

std::string manifest(const DiskSpec& spec)
{
    std::string out = "disk " + std::to_string(spec.sectors) + " sectors\n";
    char line[256];
    for (std::size_t i = 0; i < spec.partitions.size(); ++i) {
        const PartitionSpec& p = spec.partitions[i];
        std::snprintf(line, sizeof line,
                      "partition %zu start %llu sectors %llu sec_pre_clus %u type %u close 0x%x current %u "
                      "section1 %s .. %s collisions %zu bad %zu\n",
                      i, static_cast<unsigned long long>(p.start), static_cast<unsigned long long>(p.sectors),
                      p.sec_pre_clus, p.type, p.close_state, p.current_cluster,
                      time_text(p.start_time1).c_str(), time_text(p.end_time1).c_str(), p.collisions.size(),
                      p.bad_clusters.size());
        out += line;
    }
    for (const RecordingSpec& r : spec.recordings) {
        const std::vector<std::uint32_t> clusters = clusters_of(r);
        const auto count = static_cast<std::uint32_t>(clusters.size());
        std::snprintf(
            line, sizeof line,
            "recording partition %d channel %u clusters %u..%u start %s end %s type %u image %u repeat %u "
            "end_length %u index_sectors %u %s%s\n",
            r.partition, r.channel, count ? clusters.front() : 0, count ? clusters.back() : 0,
            time_text(r.start_time).c_str(),
            time_text(packed_later(r.start_time, count * r.seconds_per_cluster)).c_str(), r.record_type,
            r.image, r.repeat_no, r.end_length, r.index_sectors, r.open ? "open" : "closed",
            r.payload ? " payload" : "");
        out += line;
    }
    return out;
}

} // namespace mkdisk
