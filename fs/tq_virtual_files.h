// The virtual files of the file interface: fixed areas of a partition (the
// player area, the device-log area, the free/used area), the
// DVRWorkDirectory record and the summary index of a recording.
#pragma once

#include "fs/tq_handle.h"

#include <cstdint>

namespace riri {

struct FileSystem;

// The kind of a path that names no recording, or false.
bool virtual_kind_of_path(const char* path, TqKind* kind);

// Opens h (already taken, mode set) as `kind` on the partition the path
// names; false after the message.
bool open_virtual_file(FileSystem& fs, TqHandle& h, TqKind kind, const char* path);

// The kinds whose reads, writes and seeks are their own.
bool is_area_kind(TqKind kind);
bool reads_its_own_way(TqKind kind);

// Bytes delivered or taken.
std::uint32_t read_virtual_file(FileSystem& fs, TqHandle& h, std::uint8_t* out, std::uint32_t n);
std::uint32_t write_virtual_file(FileSystem& fs, TqHandle& h, const std::uint8_t* in, std::uint32_t n);

// A summary index opened for reading: moves to the recording that begins at
// cluster `cluster` and loads the tail of its index part; the position.
std::uint32_t seek_summary_index(FileSystem& fs, TqHandle& h, std::uint32_t cluster);

// The endings of a player-area file or a summary index opened for writing.
void close_virtual_file(FileSystem& fs, TqHandle& h);

// Bytes [first_byte, first_byte + n) of a disk through the cache, sector by
// sector; stops at the first sector that cannot be read or written. Bytes done.
std::uint32_t area_transfer(FileSystem& fs, std::uint16_t disk, std::uint64_t first_byte, std::uint8_t* bytes,
                            std::uint32_t n, bool write);

} // namespace riri
