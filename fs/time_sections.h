// The in-memory table of a partition's time sections: the two ring sections
// cut at the collisions, so that within one entry the times grow with the
// clusters. Searches walk it.
#pragma once

#include <cstdint>

namespace riri {

struct FileSystem;
struct Driver;

// Entry i of the collision list (temp sector).
std::uint32_t collision_at(const Driver& d, std::uint32_t i);

// At mount, from the collision list.
int rebuild_time_sections(FileSystem& fs, Driver& d);
// The entries that follow the write position and section 2.
void update_current_section(FileSystem& fs, Driver& d);
// Section 1 became section 2: every entry moves up one place.
void new_lap_of_time_sections(Driver& d);
// The write position reached the collision at collision_curpos.
void delete_current_collision(FileSystem& fs, Driver& d);

} // namespace riri
