/*
 * Finds where a channel's recordings reach a given time, and lists the files that follow in
 * start-time order. Within one section, a binary search over the items' (start_time, repeat_no)
 * picks a candidate cluster. A short walk back then finds a cluster that still holds the key, and
 * a forward step places the file handle. search_time runs this over every section of a partition
 * and keeps the earliest start. next_file merges the sections by start time, with each SectionWalk
 * keeping its own cursor and state between calls.
 */
#include "fs/time_search.h"

#include "fs/cluster_file.h"
#include "fs/cluster_nav.h"
#include "fs/dir_item.h"
#include "fs/disk_layout.h"
#include "fs/file_system.h"
#include "fs/fs_result.h"
#include "fs/recording_ring.h"
#include "fs/time_sections.h"

#include <algorithm>

namespace riri {
namespace {

constexpr int kFsNoneFound = 6;
// Caps the walk back at 64 item reads; past that the forward step starts from the binary search's
// candidate.
constexpr int kMaxWalkBack = 64;

struct Key
{
    PackedTime time;
    unsigned repeat;
};

// Compares (start time, repeat number) in order: true when the key sorts strictly before the item.
bool below(const Key& a, const DirItem& item)
{
    return a.time < item.start_time || (a.time == item.start_time && a.repeat < item.repeat_no);
}

bool type_in_mask(std::uint32_t value, std::uint32_t mask)
{
    // Tests bit value % 32 of the mask; for example, type 33 tests bit 1.
    return (mask >> (value % 32) & 1u) != 0;
}

// A cluster of the channel that holds time t and is not a file begun
// earlier in the same second than the key asks for.
int holds_key(FileSystem& fs, const Driver& d, std::uint32_t c, unsigned channel, const Key& key, bool* holds)
{
    DirItem item;
    int result = get_dir_item_info(fs, d, c, &item);
    PackedTime end = 0;
    if (result == kFsOk)
        result = get_dir_item_time1(fs, d, c, &end);
    if (result != kFsOk)
        return result;
    const bool of_channel = channel == kAnyChannel || dir_item_channel(item) == channel;
    *holds = of_channel && end > key.time && (key.time != item.start_time || key.repeat <= item.repeat_no);
    return kFsOk;
}

int binary_search(FileSystem& fs, const Driver& d, const Key& key, std::uint32_t lo, std::uint32_t hi,
                  std::uint32_t* candidate)
{
    std::uint32_t a = lo, b = hi;
    DirItem item;
    // Moves b to mid when the key sorts below mid's item, else moves a, until b = a + 1. For
    // example, lo 100, hi 108 and a key between items 103 and 104: mid 104 sets b, then 102 and
    // 103 set a, and the loop stops at a = 103.
    for (std::uint32_t mid = a + (b - a) / 2; mid != a; mid = a + (b - a) / 2) {
        const int result = get_dir_item_info(fs, d, mid, &item);
        if (result != kFsOk)
            return result;
        (below(key, item) ? b : a) = mid;
    }
    // b is read again because it may still be hi, which the loop never compared; with lo == hi the
    // loop never runs and the result is lo.
    const int result = get_dir_item_info(fs, d, b, &item);
    if (result != kFsOk)
        return result;
    *candidate = below(key, item) ? a : b;
    return kFsOk;
}

// The cluster from which the forward step finds the answer.
int walk_back(FileSystem& fs, const Driver& d, unsigned channel, const Key& key, std::uint32_t lo,
              std::uint32_t candidate, std::uint32_t* from)
{
    // The walk stops at the section's low bound or rev_clus, whichever is higher.
    const std::uint32_t floor = std::max(lo, d.pdp.rev_clus);
    std::uint32_t c = candidate;
    for (int step = 0; step < kMaxWalkBack; ++step) {
        bool holds = false;
        const int result = holds_key(fs, d, c, channel, key, &holds);
        if (result != kFsOk)
            return result;
        if (holds) {
            *from = c - 1;
            return kFsOk;
        }
        if (c <= floor)
            break;
        --c;
    }
    *from = candidate;
    return kFsOk;
}

int next_file_start(FileSystem& fs, const Driver& d, std::uint32_t c, std::uint32_t hi, unsigned channel,
                    std::uint32_t* next)
{
    return next_cluster(fs, d, kNextFileOfChannel, c, hi, next, channel);
}

// Mode 3 looks for file starts after c. When c + 1 continues a file begun
// within the section (its clusters may all carry the same second), the look
// starts before that file, or the file itself would be passed over.
std::uint32_t before_file_of_next(FileSystem& fs, const Driver& d, std::uint32_t c, std::uint32_t lo)
{
    DirItem item;
    if (get_dir_item_info(fs, d, c + 1, &item) != kFsOk)
        return c;
    const std::uint32_t first = item.first_cluster_no;
    // For example, with c 40, lo 30 and c + 1 in a file whose first cluster is 37, the look starts
    // at 36 so the file at 37 is found; a first cluster below lo or past c leaves c.
    return first >= lo && first >= 1 && first <= c ? first - 1 : c;
}

PackedTime start_time_of(FileSystem& fs, const Driver& d, std::uint32_t c)
{
    PackedTime t = 0;
    // The read's result is ignored, so a failed read gives 0 unless the read wrote t.
    get_dir_item_time(fs, d, c, &t);
    return t;
}

bool outside(const TimeSection& s, std::uint32_t c)
{
    return c < s.start_cluster || c > s.end_cluster;
}

// Mode 3 from a search's cursor: the channel's next file start in the
// section. A cursor before the section (the first cluster of a file the new
// lap cut) must not walk the clusters of the other lap that lie before it.
bool advance_to_next_file(FileSystem& fs, const Driver& d, SectionWalk& w, unsigned channel)
{
    const TimeSection& s = *w.section;
    const std::uint32_t from = std::max(w.cursor, s.start_cluster);
    std::uint32_t next = 0;
    if (next_file_start(fs, d, from, s.end_cluster, channel, &next) != kFsOk || outside(s, next)) {
        // An exhausted walk is never looked at again by next_file.
        w.state = kSectionExhausted;
        return false;
    }
    w.cursor = next;
    w.found_time = start_time_of(fs, d, next);
    return true;
}

Driver& owner_of(FileSystem& fs, const TimeSection* s)
{
    // Found by address range, since a walk records only its section's address.
    for (Driver& d : fs.drivers)
        if (s >= d.sections && s < d.sections + kTimeSectionCount)
            return d;
    return fs.drivers[0]; // not reached: every candidate is a driver's entry
}

} // namespace

void build_section_list(Driver& d, TimeSearch* search)
{
    search->count = 0;
    if (d.pdp.error_flag == kErrorFlagSickDisk)
        return;
    // A table with n collisions uses n + 2 entries, capped at the table size; for example, 3
    // collisions use entries 0 to 4.
    const std::uint32_t used =
        std::min<std::uint32_t>(std::min(d.pdp.collision_count, kMaxCollisions) + 2, kTimeSectionCount);
    for (std::uint32_t i = 0; i < used; ++i) {
        const TimeSection& s = d.sections[i];
        // Empty entries, and entries whose bounds or times run backwards, are skipped.
        if (s.start_cluster == 0 || s.start_cluster > s.end_cluster || s.start_time > s.end_time)
            continue;
        search->candidates[search->count++] = SectionWalk{&s, s.start_cluster, kSectionUnsearched, 0};
    }
    // The sort is stable, so sections with the same start keep their table order.
    std::stable_sort(search->candidates, search->candidates + search->count,
                     [](const SectionWalk& a, const SectionWalk& b) {
                         return a.section->start_time < b.section->start_time;
                     });
}

int search_in_section(FileSystem& fs, ClusterFile& f, unsigned channel, PackedTime t, std::uint32_t lo,
                      std::uint32_t hi, int mode, unsigned repeat_key)
{
    const Driver& d = *f.driver;
    if (lo > hi || hi >= d.pdp.total_clus)
        return kFsNoneFound;
    const Key key{t, repeat_key};
    std::uint32_t candidate = 0;
    int result = binary_search(fs, d, key, lo, hi, &candidate);
    std::uint32_t c = 0;
    if (result == kFsOk)
        result = walk_back(fs, d, channel, key, lo, candidate, &c);
    if (result != kFsOk)
        return result;
    std::uint32_t found = 0;
    // Steps from file start to file start until one starts no earlier than t; the repeat number
    // only steers the binary search and the walk back.
    if (mode == kSearchFileStart) {
        c = before_file_of_next(fs, d, c, lo);
        do {
            if (next_file_start(fs, d, c, hi, channel, &found) != kFsOk)
                return kFsNoneFound;
            c = found;
        } while (start_time_of(fs, d, found) < t);
    } else if (next_cluster(fs, d, kNextOfChannel, c, hi, &found, channel) != kFsOk) {
        return kFsNoneFound;
    }
    if (found < lo || found > hi)
        return kFsNoneFound;
    // Places f on the cluster found; the placing's result becomes the call's result.
    return get_file_cur_clus(fs, f, found);
}

int search_time(FileSystem& fs, TimeSearch& search, ClusterFile& f, unsigned channel, PackedTime t, int mode,
                unsigned repeat_key, std::uint32_t record_type_mask, std::uint32_t driver_type_mask)
{
    Driver& d = *f.driver;
    search.channel = channel;
    search.time = t;
    // On the work driver, the live section's end is refreshed first so that the newest clusters
    // are searched.
    if (is_work_driver(fs, d))
        update_current_section(fs, d);
    build_section_list(d, &search);
    // A partition whose type is not in driver_type_mask offers no sections, so the call gives 6.
    if (!type_in_mask(d.pdp.type, driver_type_mask))
        search.count = 0;
    for (;;) {
        SectionWalk* best = nullptr;
        for (int i = 0; i < search.count; ++i) {
            SectionWalk& w = search.candidates[i];
            const TimeSection& s = *w.section;
            if (s.end_time <= t) {
                w.state = kSectionExhausted;
                continue;
            }
            // A section that starts after the best start found so far cannot hold an earlier file,
            // so it is not read.
            if (best && s.start_time > best->found_time)
                continue;
            // Each section is searched from its own cursor, which earlier rounds moved past any
            // file skipped for its type.
            if (search_in_section(fs, f, channel, t, w.cursor, s.end_cluster, mode, repeat_key) != kFsOk) {
                w.state = kSectionExhausted;
                continue;
            }
            w.state = kSectionFound;
            w.cursor = f.cur_cluster;
            w.found_time = f.item.start_time;
            if (!best || w.found_time < best->found_time)
                best = &w;
        }
        if (!best)
            return kFsNoneFound;
        // Searching later sections moved f, so f is placed again on the best cluster.
        const int result = get_file_cur_clus(fs, f, best->cursor);
        if (result != kFsOk)
            return result;
        if (mode != kSearchFileStart || type_in_mask(f.record_type, record_type_mask))
            return kFsOk;
        // A file of a type not asked for: the next key after it. On a damaged
        // disk that file may not lie past the key; the search then ends
        // instead of going round for ever.
        const PackedTime next_time = f.item.start_time;
        const unsigned next_repeat = f.item.repeat_no + 1u;
        // For example, with key (t, 2) and a file found in second t with repeat 0, the next key
        // (t, 1) is not past the key, so the search stops.
        if (next_time < t || (next_time == t && next_repeat <= repeat_key))
            return kFsNoneFound;
        t = next_time;
        repeat_key = next_repeat;
    }
}

std::uint32_t next_file(FileSystem& fs, TimeSearch& search, ClusterFile& f, unsigned channel, bool skip,
                        std::uint32_t driver_type_mask)
{
    SectionWalk* best = nullptr;
    for (int i = 0; i < search.count; ++i) {
        SectionWalk& w = search.candidates[i];
        const TimeSection& s = *w.section;
        // The owning driver comes from the section's address, because a walk records no driver.
        Driver& d = owner_of(fs, &s);
        if (!type_in_mask(d.pdp.type, driver_type_mask) || w.state == kSectionExhausted)
            continue;
        if (w.state == kSectionUnsearched) {
            // Left unsearched when a found file already starts before this section does, so a
            // later call can still search it.
            if (best && best->found_time < s.start_time)
                continue;
            // The search moves a copy, so the caller's handle stays where it is.
            ClusterFile probe = f;
            probe.driver = &d;
            if (search_in_section(fs, probe, channel, search.time, w.cursor, s.end_cluster,
                                  kSearchHoldingCluster, 0) != kFsOk) {
                w.state = kSectionExhausted;
                continue;
            }
            w.cursor = probe.cur_cluster;
            w.state = kSectionFound;
        }
        if (w.state == kSectionFound) {
            w.state = kSectionOnFileStart;
            DirItem item;
            if (get_dir_item_info(fs, d, w.cursor, &item) != kFsOk) {
                w.state = kSectionExhausted;
                continue;
            }
            // The holding cluster may lie mid-file, so the cursor backs up to that file's first
            // cluster.
            w.cursor = item.first_cluster_no;
            w.found_time = start_time_of(fs, d, w.cursor);
            // A file starting before the section, or any file when skip is set, is passed over for
            // the next file start; with none left, the section is dropped.
            if ((outside(s, w.cursor) || skip) && !advance_to_next_file(fs, d, w, channel))
                continue;
        }
        if (!best || w.found_time < best->found_time)
            best = &w;
    }
    if (!best)
        return 0;
    const std::uint32_t result = best->cursor;
    // Moves the winner on to its next file start, so the next call returns the following file; the
    // other walks keep their places.
    advance_to_next_file(fs, owner_of(fs, best->section), *best, channel);
    return result;
}

} // namespace riri
