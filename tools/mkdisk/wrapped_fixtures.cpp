/*
 * Builds a two-partition DiskSpec whose first ring has wrapped: an old lap of recordings partly
 * overwritten by a newer lap, with the parameter block's two sections pointing at each. The second
 * partition holds a short unwrapped ring whose recordings cross midnight. wrapped_ring computes
 * the geometry once to find the first cluster after the reserved ones. It passes that to
 * add_wrapped and add_plain, which append recordings and set their partition's ring fields.
 */
#include "tools/mkdisk/wrapped_fixtures.h"

#include <algorithm>

namespace mkdisk {
namespace {

constexpr std::uint64_t kStart = 2048;
constexpr std::uint64_t kPartitionSectors = 3800000;
constexpr std::uint32_t kClusterSectors = 64;
// The writer keeps this many clusters between its position and section 2.
constexpr std::uint32_t kSection2Lead = 256;

RecordingSpec recording(int partition, std::uint32_t first, std::uint32_t clusters, unsigned channel,
                        std::uint32_t start)
{
    RecordingSpec r;
    r.partition = partition;
    r.first_cluster = first;
    r.clusters = clusters;
    r.channel = channel;
    r.start_time = start;
    // Shared defaults: 20 sectors used in the last cluster, and image 2.
    r.end_length = 20;
    r.image = 2;
    return r;
}

std::uint32_t end_of(const RecordingSpec& r)
{
    // A file starting at 12:37 with one 60 s cluster ends at 12:38.
    return packed_later(r.start_time,
                        static_cast<std::uint32_t>(clusters_of(r).size()) * r.seconds_per_cluster);
}

PartitionSpec partition(std::uint64_t start, std::uint32_t type)
{
    PartitionSpec p;
    p.start = start;
    p.sectors = kPartitionSectors;
    p.sec_pre_clus = kClusterSectors;
    p.type = type;
    return p;
}

// The old lap, then the new lap over its head: later recordings overwrite
// the clusters they share with earlier ones, as on the recorder.
void add_wrapped(DiskSpec& spec, std::uint32_t r, bool same_channel)
{
    const unsigned partial_channel = same_channel ? 1 : 2;
    RecordingSpec partial = recording(0, 0, 0, partial_channel, packed(2013, 5, 16, 8, 0, 0));
    // The partial recording covers r+12 to r+285, skipping r+100 and r+101, where the between
    // recording sits: 272 clusters.
    for (std::uint32_t n = r + 12; n <= r + 285; ++n)
        if (n != r + 100 && n != r + 101)
            partial.cluster_list.push_back(n);
    RecordingSpec between = recording(0, r + 100, 2, 0, packed(2013, 5, 16, 9, 28, 0));
    between.seconds_per_cluster = 30;
    const std::vector<RecordingSpec> old_lap = {
        partial,
        between,
        recording(0, r + 286, 3, 1, packed(2013, 5, 16, 12, 32, 0)),
        recording(0, r + 289, 2, 3, packed(2013, 5, 16, 12, 35, 0)),
        recording(0, r + 291, 1, 1, packed(2013, 5, 16, 12, 37, 0)),
    };
    // Either variant of the new lap ends on cluster r+19, overlapping the partial recording's
    // first eight clusters.
    std::vector<RecordingSpec> new_lap = {
        recording(0, r, 4, 0, packed(2013, 5, 17, 10, 0, 0)),
        recording(0, r + 4, 4, 2, packed(2013, 5, 17, 10, 4, 0)),
    };
    if (same_channel) {
        new_lap.push_back(recording(0, r + 8, 7, 0, packed(2013, 5, 17, 10, 8, 0)));
        new_lap.push_back(recording(0, r + 15, 5, 1, packed(2013, 5, 17, 10, 15, 0)));
    } else {
        new_lap.push_back(recording(0, r + 8, 12, 0, packed(2013, 5, 17, 10, 8, 0)));
    }
    // Old lap first, so the new lap's directory items replace the shared ones.
    spec.recordings.insert(spec.recordings.end(), old_lap.begin(), old_lap.end());
    spec.recordings.insert(spec.recordings.end(), new_lap.begin(), new_lap.end());

    PartitionSpec& p = spec.partitions[0];
    p.lap_counter = 1;
    p.start_time1 = new_lap.front().start_time;
    p.end_time1 = end_of(new_lap.back());
    p.current_cluster = clusters_of(new_lap.back()).back();
    p.index_synced_cluster = p.current_cluster;
    // With current_cluster r+19, section 2 starts at r+275.
    p.start_cluster2 = p.current_cluster + kSection2Lead;
    // Section 2 starts with the time of the partial recording's cluster there.
    const auto& list = partial.cluster_list;
    // r+275 sits at index 262 of the list (264 clusters from r+12, less the two skipped), so
    // start_time2 is 08:00 plus 262 minutes, 12:22.
    const auto k =
        static_cast<std::uint32_t>(std::find(list.begin(), list.end(), p.start_cluster2) - list.begin());
    p.start_time2 = packed_later(partial.start_time, k * partial.seconds_per_cluster);
    p.end_cluster2 = clusters_of(old_lap.back()).back();
    p.end_time2 = end_of(old_lap.back());
}

void add_plain(DiskSpec& spec, std::uint32_t r)
{
    const std::vector<RecordingSpec> recordings = {
        recording(1, r, 2, 0, packed(2013, 5, 16, 21, 0, 0)),
        recording(1, r + 2, 2, 1, packed(2013, 5, 16, 23, 59, 0)),
        recording(1, r + 4, 1, 2, packed(2013, 5, 17, 6, 0, 0)),
        recording(1, r + 5, 2, 3, packed(2013, 5, 17, 6, 1, 0)),
    };
    spec.recordings.insert(spec.recordings.end(), recordings.begin(), recordings.end());
    PartitionSpec& p = spec.partitions[1];
    p.start_time1 = recordings.front().start_time;
    p.end_time1 = end_of(recordings.back());
    // The last recording spans r+5 and r+6, so the ring's position is its last cluster.
    p.current_cluster = r + 6;
    p.index_synced_cluster = p.current_cluster;
}

} // namespace

DiskSpec wrapped_ring(bool same_channel)
{
    Geometry g;
    compute_geometry(kPartitionSectors, kClusterSectors, &g);
    DiskSpec spec;
    // Two equal partitions back to back after 2048 leading sectors.
    spec.sectors = kStart + 2 * kPartitionSectors;
    // Each partition heads a ring of its own type, so both are written to.
    spec.partitions = {partition(kStart, 0), partition(kStart + kPartitionSectors, 2)};
    // Recordings start at rev_clus, the first cluster after the reserved ones (1187 here).
    add_wrapped(spec, g.rev_clus, same_channel);
    add_plain(spec, g.rev_clus);
    return spec;
}

} // namespace mkdisk
