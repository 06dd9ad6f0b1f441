// Reading the paths that the file interface opens: the two name forms of a
// recording and the partition component of a virtual file.
#pragma once

#include "fs/packed_time.h"

#include <cstdint>

namespace riri {

struct FileSystem;
struct Driver;

struct RecordingPath
{
    char disk_letter = 0;
    int partition = 0;
    unsigned channel_index = 0; // 255: any channel
    PackedTime start = 0;
    char type_letter = 0;
    std::uint32_t first_cluster = 0; // summary form only; 0 otherwise
    unsigned sequence = 0;           // summary form only
};

// The components above a name: /ide<letter><partition>/<y>-<m>-<d>/<channel
// directory from 1>/name. A component that does not match leaves its
// values at 0 (partition -1); channel directory 000 means any channel (255).
struct DirectoryPath
{
    char disk_letter = 0;
    int partition = -1;
    unsigned channel_index = 255;
    int date[3] = {};
};
DirectoryPath parse_directory_path(const char* path);

// The listing form when the path holds "ch" and "ide", else the summary
// form. False when the listing form lacks one of its fields.
bool parse_recording_path(FileSystem& fs, const char* path, RecordingPath* out);

// "/ide%c%d" read from the component `depth` places from the end (1: the
// last); false when the path has fewer components or it does not match.
bool parse_partition_component(const char* path, int depth, char* letter, int* partition);

// The component `depth` places from the end, starting at its '/', or null.
const char* path_component(const char* path, int depth);

// The partition record of disk letter ('a' for disk 0) and number, or null.
Driver* driver_of_letter(FileSystem& fs, char letter, int partition);

// Packed time of calendar fields, each masked to its width; a year below
// 2000 counts as 2000.
PackedTime packed_from_fields(int year, int month, int day, int hour, int minute, int second);

// Record type of a type letter: A 1, M 2, C 3, H 4, anything else 0.
std::uint8_t record_type_of_letter(char letter);

} // namespace riri
