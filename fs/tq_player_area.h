// The player area: a small directory of 17 names in its first sector and
// the files it places one after another behind it.
#pragma once

#include <cstdint>

namespace riri {

struct FileSystem;
struct TqHandle;

// Fills the area sector and size of h for `name`; false after the message.
bool open_player_file(FileSystem& fs, TqHandle& h, const char* name);
// After writing: the directory entry of h receives its size.
void close_player_file(FileSystem& fs, TqHandle& h);

// Bytes from the handle's position to the end of the player area.
std::uint32_t player_area_room(const TqHandle& h);

} // namespace riri
