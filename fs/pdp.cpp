/*
 * Converts between the 336-byte pdp image and the Pdp struct, and judges a decoded block against
 * the size of its partition. Decoding copies the whole image first and then lifts out the named
 * fields. Encoding starts from that image and writes every named field back over it, so bytes
 * without a field pass through unchanged. One offset table drives the u32 fields in both
 * directions. The few byte, array and u64 fields are handled by hand. pdp_defect runs its checks
 * in a fixed order and reports only the first failure.
 */
#include "fs/pdp.h"

#include "fs/disk_layout.h"
#include "fs/le_bytes.h"

#include <cstring>

namespace riri {
namespace {

// One table of the u32 fields and their byte offsets keeps decode and encode in step.
struct U32Field
{
    // Byte offset of the little-endian u32 inside the 336-byte image.
    std::uint32_t offset;
    // Pointer to member, so one loop can read or write any listed field of a Pdp.
    std::uint32_t Pdp::*member;
};

// The gaps between these offsets belong to the hand-handled fields: bytes 8, 9, 176 and 177, the
// 32 bytes at 192 and the u64 at 224 to 231. The last u32, at 328, ends at 332, inside kPdpSize.
constexpr U32Field kU32Fields[] = {
    {12, &Pdp::close_state},
    {16, &Pdp::start_time1},
    {20, &Pdp::end_time1},
    {24, &Pdp::current_cluster},
    {28, &Pdp::start_cluster2},
    {32, &Pdp::end_cluster2},
    {36, &Pdp::start_time2},
    {40, &Pdp::end_time2},
    {44, &Pdp::bytes_per_sector},
    {48, &Pdp::sec_pre_clus},
    {56, &Pdp::rev_clus},
    {60, &Pdp::index_off},
    {64, &Pdp::tpoffset},
    {68, &Pdp::dir_off},
    {72, &Pdp::data_off},
    {76, &Pdp::total_clus},
    {80, &Pdp::e_clus},
    {84, &Pdp::type},
    {88, &Pdp::ud_off},
    {92, &Pdp::ud_item_size},
    {96, &Pdp::ud_item_count},
    {100, &Pdp::ud_first_item},
    {104, &Pdp::ud_last_item},
    {108, &Pdp::disk_number},
    {112, &Pdp::saved_cluster},
    {116, &Pdp::index_synced_cluster},
    {136, &Pdp::second_dir_off},
    {140, &Pdp::partition_number},
    {144, &Pdp::player_off},
    {148, &Pdp::player_sectors},
    {152, &Pdp::error_flag},
    {156, &Pdp::temp_off},
    {160, &Pdp::collision_count},
    {164, &Pdp::collision_curpos},
    {184, &Pdp::log_off},
    {188, &Pdp::log_sectors},
    {232, &Pdp::work_dir_word},
    {240, &Pdp::tpoffset2},
    {244, &Pdp::temp_mirror_off},
    {248, &Pdp::hddlog_off},
    {252, &Pdp::hddlog_sectors},
    {256, &Pdp::free_used_offset},
    {260, &Pdp::free_used_sectors},
    {328, &Pdp::check_flag},
};

constexpr std::uint32_t kLapCounterAt = 8;
constexpr std::uint32_t kTempChangedAt = 9;
constexpr std::uint32_t kHddLogStateAt = 176;
constexpr std::uint32_t kHddLogChangedAt = 177;
constexpr std::uint32_t kWorkDirBytesAt = 192;
constexpr std::uint32_t kPartitionStartAt = 224;

// Zero is excluded explicitly. Example: 64 & 63 == 0 passes, while 48 & 47 == 32 fails.
bool is_power_of_two(std::uint32_t v)
{
    return v != 0 && (v & (v - 1)) == 0;
}

// [first, first + count) inside [0, limit)?
bool area_fits(std::uint64_t first, std::uint64_t count, std::uint64_t limit)
{
    // Written as count <= limit - first so that first + count cannot overflow. Example: first 100
    // and limit 150 accept count 50 and refuse 51.
    return first <= limit && count <= limit - first;
}

} // namespace

Pdp pdp_decode(const std::uint8_t* bytes)
{
    // Zero-initialised, so fields set neither from the table nor by hand start at 0.
    Pdp pdp{};
    std::memcpy(pdp.image, bytes, kPdpSize);
    for (const U32Field& f : kU32Fields)
        pdp.*f.member = load_u32(bytes + f.offset);
    pdp.lap_counter = bytes[kLapCounterAt];
    pdp.temp_changed_byte = bytes[kTempChangedAt];
    pdp.hddlog_state = bytes[kHddLogStateAt];
    pdp.hddlog_changed = bytes[kHddLogChangedAt];
    std::memcpy(pdp.work_dir_bytes, bytes + kWorkDirBytesAt, sizeof pdp.work_dir_bytes);
    pdp.partition_start = load_u64(bytes + kPartitionStartAt);
    return pdp;
}

void pdp_encode(const Pdp& pdp, std::uint8_t* bytes)
{
    // The image goes down first so that every named field takes precedence over the preserved
    // bytes.
    std::memcpy(bytes, pdp.image, kPdpSize);
    for (const U32Field& f : kU32Fields)
        store_u32(bytes + f.offset, pdp.*f.member);
    bytes[kLapCounterAt] = pdp.lap_counter;
    bytes[kTempChangedAt] = pdp.temp_changed_byte;
    bytes[kHddLogStateAt] = pdp.hddlog_state;
    bytes[kHddLogChangedAt] = pdp.hddlog_changed;
    std::memcpy(bytes + kWorkDirBytesAt, pdp.work_dir_bytes, sizeof pdp.work_dir_bytes);
    store_u64(bytes + kPartitionStartAt, pdp.partition_start);
}

// A stored 0 or kHddLogOffset selects the default placement relative to data_off with
// kHddLogSectors. Any other value is taken as stored, together with its stored sector count.
// Example: data_off 1000 and a stored 0 give offset 1000 + kHddLogOffset.
PdpLogArea pdp_hddlog_area(const Pdp& pdp)
{
    if (pdp.hddlog_off == 0 || pdp.hddlog_off == kHddLogOffset)
        return PdpLogArea{pdp.data_off + kHddLogOffset, kHddLogSectors};
    return PdpLogArea{pdp.hddlog_off, pdp.hddlog_sectors};
}

// The order matters: data_off and total_clus are validated before they serve as limits for the
// areas checked after them.
const char* pdp_defect(const Pdp& pdp, std::uint64_t partition_sectors)
{
    const std::uint64_t size = partition_sectors;
    if (!is_power_of_two(pdp.sec_pre_clus))
        return "sec_pre_clus is not a power of two";
    // data_off must lie inside the partition, not before kFirstDirStartSector, and low enough that
    // data_off + kFreeUsedOffset + kFreeUsedSectors still fits in a u32.
    if (pdp.data_off >= size || pdp.data_off < kFirstDirStartSector ||
        pdp.data_off > UINT32_MAX - kFreeUsedOffset - kFreeUsedSectors)
        return "data_off outside the partition";
    // Computed in 64 bits. Example: 100000 clusters of 64 sectors is 6400000 sectors, which must
    // fit between data_off and the partition end.
    const std::uint64_t cluster_sectors = static_cast<std::uint64_t>(pdp.total_clus) * pdp.sec_pre_clus;
    if (pdp.total_clus == 0 || !area_fits(pdp.data_off, cluster_sectors, size))
        return "total_clus outside the partition";
    if (pdp.rev_clus == 0 || pdp.rev_clus > pdp.total_clus)
        return "rev_clus outside 1..total_clus";
    // The directory area must end at or before data_off. Its sector count is (total_clus +
    // per_sector) / per_sector, so a total_clus that is an exact multiple of kDirItemsPerSector
    // needs one extra sector.
    if (!area_fits(pdp.dir_off,
                   (static_cast<std::uint64_t>(pdp.total_clus) + kDirItemsPerSector) / kDirItemsPerSector,
                   pdp.data_off))
        return "directory area outside the metadata region";
    // An index_off of 0 means no index area and skips this check.
    if (pdp.index_off != 0 &&
        !area_fits(pdp.index_off,
                   (static_cast<std::uint64_t>(pdp.total_clus) + kIndexItemsPerSector) / kIndexItemsPerSector,
                   pdp.data_off))
        return "index_off outside the metadata region";
    if (pdp.collision_count > kMaxCollisions || pdp.collision_curpos > kMaxCollisions)
        return "collision count above 128";
    if (pdp.ud_first_item >= kUdItemCount || pdp.ud_last_item >= kUdItemCount)
        return "ud ring pointer beyond the ud area";
    if (!area_fits(pdp.ud_off, kUdAreaSectors, size))
        return "ud area outside the partition";
    // The player and log areas are optional when their offset is 0. The free-used area is always
    // checked.
    if ((pdp.player_off != 0 && !area_fits(pdp.player_off, pdp.player_sectors, size)) ||
        (pdp.log_off != 0 && !area_fits(pdp.log_off, pdp.log_sectors, size)) ||
        !area_fits(pdp.free_used_offset, pdp.free_used_sectors, size))
        return "player, log or free-used area outside the partition";
    // current_cluster must be strictly below total_clus, while the section 2 bounds may equal it.
    if (pdp.current_cluster >= pdp.total_clus || pdp.start_cluster2 > pdp.total_clus ||
        pdp.end_cluster2 > pdp.total_clus)
        return "ring cluster beyond total_clus";
    // With temp_off 0 the temp sector is taken as tpoffset + 4. With tpoffset2 0 the mirror is the
    // fixed kTempMirrorSector. Both must be nonzero and below data_off.
    const std::uint32_t temp = pdp.temp_off == 0 ? pdp.tpoffset + 4 : pdp.temp_off;
    const std::uint32_t temp_mirror = pdp.tpoffset2 == 0 ? kTempMirrorSector : pdp.temp_mirror_off;
    if (temp == 0 || temp >= pdp.data_off || temp_mirror == 0 || temp_mirror >= pdp.data_off)
        return "temp sector outside the metadata region";
    // Checked through pdp_hddlog_area, so the default placement is validated too. The log must
    // start at or after data_off, span at least 3 sectors and end inside the partition.
    const PdpLogArea log = pdp_hddlog_area(pdp);
    if (log.offset != 0 &&
        (log.offset < pdp.data_off || log.sectors < 3 || !area_fits(log.offset, log.sectors, size)))
        return "disk log outside the data region";
    return nullptr;
}

} // namespace riri
