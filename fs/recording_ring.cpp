/*
 * Keeps, for each driver type, a circular doubly linked ring of usable partitions, linked by slot
 * indices into fs.drivers. Its head, fs.work_driver[type], receives new recordings, and members
 * are sorted by ring_key. Within a partition, section 1 runs from rev_clus to current_cluster.
 * Section 2 is the previous lap's remainder, starting 256 clusters ahead of the write position.
 * advance_ring runs for each cluster written: it moves the position, pushes section 2 ahead, wakes
 * the next disk when needed, drops overrun collisions and saves the pdp. start_new_lap wraps a
 * partition, called from prepare_work_drivers for a full work driver and from ChangePart.
 */
#include "fs/recording_ring.h"

#include "fs/dir_item.h"
#include "fs/driver_report.h"
#include "fs/driver_table.h"
#include "fs/file_system.h"
#include "fs/fs_result.h"
#include "fs/hddlog.h"
#include "fs/sys_services.h"
#include "fs/time_sections.h"

#include <algorithm>

namespace riri {
namespace {

// Clusters kept free between the write position and section 2.
constexpr std::uint32_t kSection2Gap = 256;
// Section 2 this close to the next driver's data means that disk is needed soon.
constexpr std::int64_t kWakeAheadSeconds = 1800;

int slot_of(const FileSystem& fs, const Driver& d)
{
    // Pointer difference, so d must be an element of fs.drivers.
    return static_cast<int>(&d - fs.drivers);
}

// Whether the ring member m sorts after the driver being inserted.
bool sorts_after(const Driver& m, const Driver& d)
{
    // Lower keys come first, so key 0, a partition with free space and no section 2, sorts ahead
    // of all others. Among equal keys, a member with an earlier end_time1 sorts after d.
    return m.ring_key > d.ring_key || (m.ring_key == d.ring_key && m.pdp.end_time1 < d.pdp.end_time1);
}

void insert_before(FileSystem& fs, int member, int slot)
{
    Driver& m = fs.drivers[member];
    Driver& d = fs.drivers[slot];
    d.ring_next = member;
    // d takes m's old predecessor before m.ring_prev is overwritten at the end. Reversing these
    // steps would lose the predecessor.
    d.ring_prev = m.ring_prev;
    fs.drivers[m.ring_prev].ring_next = slot;
    m.ring_prev = slot;
}

// d goes before the first member that sorts after it. If the walk comes back to the head, d is
// placed before the head, which makes it the tail. Example with keys [5,9]: 7 goes before 9, 12
// becomes the tail and the head stays 5, while 3 sorts before the head on the first step and
// becomes the head.
void insert_into_ring(FileSystem& fs, std::uint32_t type, int slot)
{
    Driver& d = fs.drivers[slot];
    int& head = fs.work_driver[type];
    if (head == kNoDriver) {
        head = slot;
        d.ring_prev = d.ring_next = slot;
        return;
    }
    int member = head;
    bool first_step = true;
    while (!sorts_after(fs.drivers[member], d)) {
        member = fs.drivers[member].ring_next;
        first_step = false;
        if (member == head)
            break; // came round: d goes at the tail
    }
    insert_before(fs, member, slot);
    if (member == head && first_step)
        head = slot;
}

void set_section2_start(FileSystem& fs, Driver& d, std::uint32_t cluster)
{
    // start_time2 is cleared before the lookup, and the lookup's result is ignored.
    d.pdp.start_cluster2 = cluster;
    d.pdp.start_time2 = 0;
    get_dir_item_time(fs, d, cluster, &d.pdp.start_time2);
}

void clear_section2(FileSystem& fs, Driver& d)
{
    fs_trace(fs, "pdp->start_cluster2 SET TO 0\n");
    d.pdp.start_cluster2 = d.pdp.end_cluster2 = 0;
    d.pdp.start_time2 = d.pdp.end_time2 = 0;
}

// The old section 1 becomes section 2 and writing restarts at rev_clus.
void start_new_lap(FileSystem& fs, Driver& d, PackedTime end_time2, PackedTime now)
{
    // end_cluster2 takes the old current_cluster before it is reset. current_cluster becomes
    // rev_clus - 1, so the next cluster written is rev_clus. Example: rev_clus 10 gives current 9
    // and a section 2 start of 265.
    d.pdp.end_time2 = end_time2;
    d.pdp.end_cluster2 = d.pdp.current_cluster;
    d.pdp.start_time1 = d.pdp.end_time1 = now;
    d.pdp.current_cluster = d.pdp.rev_clus - 1;
    set_section2_start(fs, d, d.pdp.current_cluster + kSection2Gap);
    new_lap_of_time_sections(d);
    save_pdp(fs, d);
}

bool is_full(const Driver& d)
{
    // In 64 bits so that a position near UINT32_MAX cannot wrap. Example: total 10000 and current
    // 9744 count as full.
    return d.pdp.current_cluster + static_cast<std::uint64_t>(kSection2Gap) >= d.pdp.total_clus;
}

void wake_next_if_needed(FileSystem& fs, Driver& d, std::uint32_t n)
{
    // Runs only on every 8th cluster number.
    if (d.ring_next == kNoDriver || n % 8 != 0)
        return;
    Driver& next = fs.drivers[d.ring_next];
    if (d.pdp.start_cluster2 != 0 && &next != &d) {
        // Seconds from d's section 2 start to the next driver's key. Anything below 1800, negative
        // values included, wakes the next disk.
        const std::int64_t ahead = packed_time_diff(next.ring_key, d.pdp.start_time2);
        if (ahead < kWakeAheadSeconds)
            wake_driver_disk(fs, next);
    }
    // The next disk is also woken once n is within 256 clusters of the partition end, whether or
    // not section 2 exists.
    if (n + static_cast<std::uint64_t>(kSection2Gap) >= d.pdp.total_clus)
        wake_driver_disk(fs, next);
}

} // namespace

void keep_section2_ahead(FileSystem& fs, Driver& d)
{
    if (d.pdp.start_cluster2 == 0)
        return;
    // Example: current 1000 and end_cluster2 5000 move section 2 to start at 1256. Current 4800
    // gives 5056, which is at or past the end, so section 2 is dropped.
    const std::uint64_t next_start = static_cast<std::uint64_t>(d.pdp.current_cluster) + kSection2Gap;
    if (next_start < d.pdp.end_cluster2)
        set_section2_start(fs, d, static_cast<std::uint32_t>(next_start));
    else
        clear_section2(fs, d);
}

// A partition with section 2 sorts by that section's start time. A full one without section 2
// sorts by its section 1 start. Any other sorts first with key 0.
std::uint32_t ring_ordering_key(const Driver& d)
{
    if (d.pdp.start_cluster2 != 0)
        return d.pdp.start_time2;
    if (!is_full(d))
        return kZeroTime;
    return d.pdp.start_time1;
}

bool is_work_driver(const FileSystem& fs, const Driver& d)
{
    // The type is bounds-checked before it indexes work_driver.
    return d.pdp.type < kDriverTypeCount && fs.work_driver[d.pdp.type] == slot_of(fs, d);
}

int build_type_ring(FileSystem& fs, std::uint32_t type)
{
    // Every driver of this type loses its links first, even a free or failed one, so no stale slot
    // index survives outside the new ring.
    fs.work_driver[type] = kNoDriver;
    fs.type_driver_count[type] = 0;
    for (int slot = 0; slot < kDriverSlots; ++slot) {
        Driver& d = fs.drivers[slot];
        if (d.pdp.type == type)
            d.ring_prev = d.ring_next = kNoDriver;
        // Free drivers and those with any error_flag, for example one set by a refused repair,
        // stay out of the ring and out of the count.
        if (driver_is_free(d) || d.pdp.type != type || d.pdp.error_flag != 0)
            continue;
        ++fs.type_driver_count[type];
        d.ring_key = ring_ordering_key(d);
        insert_into_ring(fs, type, slot);
    }
    if (fs.type_driver_count[type] == 0) {
        fs_trace(fs, "none type %d driver!\n", static_cast<int>(type));
        return kFsNoUsableDriver;
    }
    return kFsOk;
}

void prepare_work_drivers(FileSystem& fs)
{
    PackedTime now;
    sys_get_time(fs, &now);
    for (std::uint32_t type = 0; type < kDriverTypeCount; ++type) {
        // Type 1 rings are built but are never wrapped here. For the other types the work driver
        // is the ring head, the partition with the lowest key.
        if (build_type_ring(fs, type) != kFsOk || type == 1)
            continue;
        Driver& d = fs.drivers[fs.work_driver[type]];
        if (d.pdp.start_cluster2 == 0 && is_full(d))
            start_new_lap(fs, d, d.pdp.end_time1, now);
    }
    // Bumped after the rings change, which the header says invalidates open handles.
    ++fs.handle_generation;
}

void advance_ring(FileSystem& fs, Driver& d, std::uint32_t n)
{
    bool list_changed = false;
    // Only on the first cluster of a lap, when current_cluster is still rev_clus - 1, does section
    // 1 restart at cluster n.
    if (d.pdp.current_cluster < d.pdp.rev_clus) {
        get_dir_item_time(fs, d, n, &d.pdp.start_time1);
        d.sections[0].start_cluster = n;
        d.sections[0].start_time = d.pdp.start_time1;
        list_changed = true;
    }
    d.pdp.current_cluster = n;
    keep_section2_ahead(fs, d);
    wake_next_if_needed(fs, d, n);
    // The collision position is read once, before any delete. Both the overrun test and the
    // on_collision test use this value.
    const std::uint32_t position = d.pdp.collision_curpos;
    if (position < d.pdp.collision_count &&
        n + static_cast<std::uint64_t>(kSection2Gap) >= collision_at(d, position)) {
        delete_current_collision(fs, d);
        list_changed = true;
    }
    if (list_changed)
        d.temp_changed = true;
    const bool on_collision =
        position > 0 && position <= d.pdp.collision_count && collision_at(d, position - 1) == n;
    // The pdp is saved once per 512 clusters (n = 511, 1023, ...), on any list change, and when n
    // is the cluster just before the recorded position.
    if (n % 512 == 511 || list_changed || on_collision)
        save_pdp(fs, d);
}

int ChangePart(FileSystem& fs, Driver& d, int reason)
{
    print_driver_tables(fs);
    d.pdp.close_state = kCloseStateClean;
    fs_trace(fs, "only one driver or use g_fs_adapt\n");
    // After 255 the counter wraps to 1, never 0. get_driver_state reports free space only while
    // lap_counter is 0.
    d.pdp.lap_counter = d.pdp.lap_counter == 255 ? 1 : d.pdp.lap_counter + 1;
    PackedTime now;
    sys_get_time(fs, &now);
    PackedTime old_end = 0;
    // The end time of section 2 comes from the current cluster's item, looked up before
    // start_new_lap resets current_cluster.
    get_dir_item_time1(fs, d, d.pdp.current_cluster, &old_end);
    start_new_lap(fs, d, old_end, now);
    print_driver_tables(fs);
    const int disk = driver_disk(d);
    const int part = static_cast<int>(d.pdp.partition_number);
    // The same line is appended twice, and the second append's result is returned. The disk and
    // partition numbers appear as both source and target.
    hddlog_append(fs, d, kHddLogInfo, "ChangePart from [%d-%d] to [%d-%d] resean %d", disk, part, disk, part,
                  reason);
    return hddlog_append(fs, d, kHddLogInfo, "ChangePart from [%d-%d] to [%d-%d] resean %d", disk, part, disk,
                         part, reason);
}

int get_driver_state(FileSystem& fs, std::uint16_t disk, std::uint32_t partition, DriverState* out)
{
    Driver* d = get_pdp(fs, disk, partition);
    if (!d)
        return kFsBadArgument;
    const bool work = is_work_driver(fs, *d);
    // A work driver's current section is updated first, so the report includes recording in
    // progress.
    if (work)
        update_current_section(fs, *d);
    DriverState s{};
    s.type = d->pdp.type;
    s.is_work_driver = work ? 1 : 0;
    s.section_count = d->pdp.collision_count + 2;
    s.section1_start = d->pdp.start_time1;
    s.section1_end = d->pdp.end_time1;
    s.has_section2 = d->pdp.start_cluster2 != 0 ? 1 : 0;
    s.section2_start = d->pdp.start_time2;
    // Capped at kTimeSectionCount so that a large collision_count cannot index past sections.
    // Sections after the first are skipped when their cluster or time range is empty or inverted.
    const std::uint32_t used = std::min<std::uint32_t>(d->pdp.collision_count + 2, kTimeSectionCount);
    for (std::uint32_t i = 0; i < used; ++i) {
        const TimeSection& t = d->sections[i];
        if (i > 0 && (t.start_cluster == 0 || t.start_cluster > t.end_cluster || t.start_time > t.end_time))
            continue;
        // A section starting before the write position widens the section 1 times, and any other
        // widens section 2.
        const bool behind = t.start_cluster < d->pdp.current_cluster;
        std::uint32_t& start = behind ? s.section1_start : s.section2_start;
        std::uint32_t& end = behind ? s.section1_end : s.section2_end;
        if (t.start_time < start)
            start = t.start_time;
        if (t.end_time > end)
            end = t.end_time;
    }
    const std::uint64_t spc = d->pdp.sec_pre_clus;
    // 2048 sectors per MB. Example: 100000 clusters of 64 sectors is 3125 MB.
    s.capacity_mb = static_cast<std::uint32_t>(d->pdp.total_clus * spc / 2048);
    // Free space is reported only on the first lap without section 2. It counts the clusters after
    // the write position, and stays 0 otherwise.
    if (d->pdp.start_cluster2 == 0 && d->pdp.lap_counter == 0 &&
        d->pdp.current_cluster + 1 < d->pdp.total_clus)
        s.free_mb = static_cast<std::uint32_t>((d->pdp.total_clus - 1 - d->pdp.current_cluster) * spc / 2048);
    s.error_flag = d->pdp.error_flag;
    s.disk_slot = static_cast<std::uint32_t>(tq_get_driver_info(fs, disk));
    *out = s;
    return kFsOk;
}

} // namespace riri
