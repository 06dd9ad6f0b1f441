/*
 * Keeps each driver's table of time sections in step with its collision list, which is stored as
 * 4-byte cluster numbers in temp_copy. The table holds count + 2 entries: the sections between
 * collisions, one extra boundary at the write position, and last the tail from start_cluster2 to
 * end_cluster2. rebuild_time_sections derives the whole table and then calls
 * update_current_section, which refreshes the live section's end and the tail from pdp. new_lap
 * and delete_current_collision shift entries and set temp_changed.
 */
#include "fs/time_sections.h"

#include "fs/dir_item.h"
#include "fs/disk_layout.h"
#include "fs/driver.h"
#include "fs/file_system.h"
#include "fs/le_bytes.h"

#include <algorithm>

namespace riri {
namespace {

// A damaged count must not index past the list or the table.
std::uint32_t collision_count(const Driver& d)
{
    return std::min(d.pdp.collision_count, kMaxCollisions);
}

std::uint32_t current_position(const Driver& d)
{
    // A position equal to count means the write position lies past every collision.
    return std::min(d.pdp.collision_curpos, collision_count(d));
}

void set_collision(Driver& d, std::uint32_t i, std::uint32_t cluster)
{
    store_u32(d.temp_copy + 4 * i, cluster);
}

void end_section_at(FileSystem& fs, const Driver& d, TimeSection& s, std::uint32_t cluster)
{
    s.end_cluster = cluster;
    s.end_time = 0;
    // The read's result is ignored; a failed read leaves 0 unless it wrote the time.
    get_dir_item_time1(fs, d, cluster, &s.end_time);
}

void start_section_at(FileSystem& fs, const Driver& d, TimeSection& s, std::uint32_t cluster)
{
    s.start_cluster = cluster;
    s.start_time = 0;
    get_dir_item_time(fs, d, cluster, &s.start_time);
}

} // namespace

std::uint32_t collision_at(const Driver& d, std::uint32_t i)
{
    return load_u32(d.temp_copy + 4 * i);
}

int rebuild_time_sections(FileSystem& fs, Driver& d)
{
    for (TimeSection& s : d.sections)
        s = TimeSection{};
    // Without a write position the table stays empty.
    if (d.pdp.current_cluster == 0)
        return 0;
    d.sections[0].start_cluster = d.pdp.rev_clus;
    d.sections[0].start_time = d.pdp.start_time1;
    const std::uint32_t count = collision_count(d);
    bool position_set = false;
    std::uint32_t k = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t c = collision_at(d, i);
        // A collision at the write position: the section ending before it is the one being
        // written. For example, count 1 and collision = current_cluster give sections 0 and 1,
        // with curpos 1.
        if (!position_set && c == d.pdp.current_cluster) {
            end_section_at(fs, d, d.sections[k], c - 1);
            start_section_at(fs, d, d.sections[k + 1], c);
            d.pdp.collision_curpos = i + 1;
            position_set = true;
            k += 2;
            continue;
        }
        // The first collision past the write position leaves one index free for the tail that
        // update_current_section fills at position + 1.
        if (!position_set && c > d.pdp.current_cluster) {
            d.pdp.collision_curpos = i;
            position_set = true;
            ++k; // the boundary between sections 1 and 2
        }
        end_section_at(fs, d, d.sections[k], c - 1);
        start_section_at(fs, d, d.sections[k + 1], c);
        ++k;
    }
    // Every collision lies below the write position, so the live section is entry count.
    if (!position_set)
        d.pdp.collision_curpos = count;
    update_current_section(fs, d);
    return 0;
}

void update_current_section(FileSystem& fs, Driver& d)
{
    if (d.pdp.current_cluster == 0)
        return;
    const std::uint32_t position = current_position(d);
    end_section_at(fs, d, d.sections[position], d.pdp.current_cluster);
    // Entry count + 1 is the tail; without a second run it is cleared.
    TimeSection& last = d.sections[collision_count(d) + 1];
    if (d.pdp.start_cluster2 != 0) {
        last.end_cluster = d.pdp.end_cluster2;
        last.end_time = d.pdp.end_time2;
        d.sections[position + 1].start_cluster = d.pdp.start_cluster2;
        d.sections[position + 1].start_time = d.pdp.start_time2;
    } else {
        last = TimeSection{};
    }
}

void new_lap_of_time_sections(Driver& d)
{
    const std::uint32_t count = collision_count(d);
    // Entries 0 to count move up by one and the old last entry is dropped; entry 0 keeps its
    // contents.
    for (std::uint32_t i = count + 1; i > 0; --i)
        d.sections[i] = d.sections[i - 1];
    d.sections[count + 1].end_cluster = d.pdp.end_cluster2;
    d.sections[count + 1].end_time = d.pdp.end_time2;
    d.pdp.collision_curpos = 0;
    d.temp_changed = true;
}

void delete_current_collision(FileSystem& fs, Driver& d)
{
    const std::uint32_t count = collision_count(d);
    const std::uint32_t position = current_position(d);
    if (position >= count)
        return;
    fs_trace(fs, "Delete old collision at cluster %d in work driver\n",
             static_cast<int>(collision_at(d, position)));
    for (std::uint32_t i = position; i + 1 < count; ++i)
        set_collision(d, i, collision_at(d, i + 1));
    set_collision(d, count - 1, 0);
    // The entries on both sides of the collision become one.
    d.sections[position + 1].end_cluster = d.sections[position + 2].end_cluster;
    d.sections[position + 1].end_time = d.sections[position + 2].end_time;
    // For example, count 2 and position 0: entry 1 takes entry 2's end, entry 3 moves to 2, and
    // entry 3 is cleared.
    for (std::uint32_t i = position + 2; i + 1 <= count + 1; ++i)
        d.sections[i] = d.sections[i + 1];
    d.sections[count + 1] = TimeSection{};
    d.pdp.collision_count = count - 1;
    d.temp_changed = true;
}

} // namespace riri
