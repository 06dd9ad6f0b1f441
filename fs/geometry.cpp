/*
 * Derives a partition's layout from its size and cluster size: two directory copies, an index, the
 * data start, and the reserved and total cluster counts. Each area starts on a 256-sector
 * boundary, and the area sizes grow in steps of 49152 clusters.
 */
#include "fs/geometry.h"

#include "fs/disk_layout.h"

#include <algorithm>

namespace riri {
namespace {

constexpr std::uint64_t kClusterRounding = 49152;
constexpr std::uint64_t kAreaAlignment = 256;
// 187 + dir_size rounded up to 256 is (dir_size + 442) rounded down.
constexpr std::uint64_t kSecondDirBias = kFirstDirStartSector + kAreaAlignment - 1;
constexpr std::uint64_t kReservedDivisor = 50;
constexpr std::uint64_t kMaxReservedSectors = 262144;

std::uint64_t round_down(std::uint64_t v, std::uint64_t unit)
{
    return v / unit * unit;
}

} // namespace

bool partition_geometry(std::uint64_t sectors, std::uint32_t sec_pre_clus, PartitionGeometry* out)
{
    const std::uint64_t c = sec_pre_clus;
    if (c == 0 || (c & (c - 1)) != 0)
        return false;
    const std::uint64_t n = sectors / c;
    // Cluster counts that do not fit in 32 bits are refused, since the layout fields are 32-bit.
    if (n >> 32)
        return false;
    // Rounded up to a multiple of 49152: n 100000 gives r 147456, dir_size 9216 and index_size
    // 288.
    const std::uint64_t r = (n + kClusterRounding - 1) / kClusterRounding * kClusterRounding;
    const std::uint64_t dir_size = (r + 15) / 16;
    const std::uint64_t index_size = (r + 511) / 512;
    // With dir_size 9216: second_dir 9472, index_off 18688 and data_off 19200.
    const std::uint64_t second_dir = round_down(dir_size + kSecondDirBias, kAreaAlignment);
    const std::uint64_t index_off = round_down(second_dir + dir_size + kAreaAlignment - 1, kAreaAlignment);
    const std::uint64_t data_off = round_down(index_off + index_size + kAreaAlignment - 1, kAreaAlignment);
    // The data area must keep at least one sector.
    if (data_off >= sectors)
        return false;
    // Reserved is 2% of the partition, at most 262144 sectors: 800000 sectors with c 8 gives
    // 16000, so rev_clus is 2000 and total_clus (800000 - 19200) / 8 = 97600.
    const std::uint64_t reserved = std::min(sectors / kReservedDivisor, kMaxReservedSectors);
    PartitionGeometry g;
    g.dir_size = static_cast<std::uint32_t>(dir_size);
    g.second_dir_off = static_cast<std::uint32_t>(second_dir);
    g.index_off = static_cast<std::uint32_t>(index_off);
    g.index_size = static_cast<std::uint32_t>(index_size);
    g.data_off = static_cast<std::uint32_t>(data_off);
    g.rev_clus = static_cast<std::uint32_t>(reserved / c);
    g.total_clus = static_cast<std::uint32_t>((sectors - data_off) / c);
    g.has_player_area = static_cast<std::uint64_t>(g.rev_clus) * c > kPlayerAreaOffset + kPlayerAreaSectors;
    g.has_log_area = static_cast<std::uint64_t>(g.rev_clus) * c > kLogAreaOffset + kLogAreaSectors;
    *out = g;
    return true;
}

} // namespace riri
