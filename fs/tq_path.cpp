/*
 * Turns recording and directory paths into numbers. A path holding both "ch" and "ide" is read in
 * listing form through parse_listing_name. Any other path is read in summary form: times, type
 * letter, cluster and sequence come from its last component, and date, channel and partition from
 * the parent components. path_component finds components by walking back from the end.
 * packed_from_fields packs a time into 32 bits: year since 2000 in 6 bits, month 4, day 5, hour 5,
 * minute 6, second 6.
 */
#include "fs/tq_path.h"

#include "fs/driver_table.h"
#include "fs/file_system.h"
#include "fs/listing_name.h"

#include <cstdio>
#include <cstring>

namespace riri {
namespace {

bool read_listing_form(FileSystem& fs, const char* path, RecordingPath* out)
{
    ListingName name{};
    const bool named = parse_listing_name(path, &name);
    char letter = 0;
    int partition = 0;
    // Both the device letter and a partition number must parse after "ide", so ide_fields must be
    // 2.
    const int ide_fields = std::sscanf(std::strstr(path, "ide"), "ide%c%d", &letter, &partition);
    fs_trace(fs, "ich:%d, iide:%d, dev:%c, part:%d\n", named ? 14 : 0, ide_fields, letter, partition);
    if (!named || ide_fields != 2)
        return false;
    out->disk_letter = letter;
    out->partition = partition;
    // Listing names count channels from 1; a channel below 1 becomes index 0.
    out->channel_index = static_cast<unsigned>(name.channel < 1 ? 0 : name.channel - 1);
    out->start = packed_from_fields(name.start[0], name.start[1], name.start[2], name.start[3], name.start[4],
                                    name.start[5]);
    out->type_letter = name.type_letter;
    return true;
}

// Components that do not match leave their values at 0.
void read_summary_form(const char* path, RecordingPath* out)
{
    int t[6] = {};
    if (const char* last = path_component(path, 1)) {
        // Only the start time, the first three numbers, is used.
        std::sscanf(last, "/%02d.%02d.%02d-%02d.%02d.%02d", &t[0], &t[1], &t[2], &t[3], &t[4], &t[5]);
        const char* open = std::strchr(last, '[');
        const char* close = open ? std::strchr(open, ']') : nullptr;
        if (close) {
            // The type letter is the first character inside the first brackets, or 0 for "[]".
            // Example: "[R][@1c2][0].tqv" gives 'R', cluster 0x1c2 and sequence 0.
            out->type_letter = close > open + 1 ? open[1] : 0;
            unsigned cluster = 0;
            int sequence = 0;
            char extension[16] = {};
            std::sscanf(close + 1, "[@%x][%d].%15s", &cluster, &sequence, extension);
            out->first_cluster = cluster;
            out->sequence = static_cast<unsigned>(sequence) & 0xFF;
        }
    }
    const DirectoryPath dir = parse_directory_path(path);
    out->disk_letter = dir.disk_letter;
    out->partition = dir.partition;
    out->channel_index = dir.channel_index;
    out->start = packed_from_fields(dir.date[0], dir.date[1], dir.date[2], t[0], t[1], t[2]);
}

} // namespace

const char* path_component(const char* path, int depth)
{
    // Returns the slash that begins the component `depth` places from the end. Example: for
    // "/mnt/idea0/2011-03-05/001/x.tqv", depth 1 is "/x.tqv" and depth 4 is "/idea0/...". It
    // returns null when the path runs out of slashes.
    const char* at = path + std::strlen(path);
    for (; depth > 0; --depth) {
        do {
            if (at == path)
                return nullptr;
            --at;
        } while (*at != '/');
    }
    return at;
}

DirectoryPath parse_directory_path(const char* path)
{
    DirectoryPath out;
    int channel_dir = 0;
    if (const char* channel = path_component(path, 2))
        std::sscanf(channel, "/%d", &channel_dir);
    if (const char* day = path_component(path, 3))
        std::sscanf(day, "/%d-%d-%d", &out.date[0], &out.date[1], &out.date[2]);
    parse_partition_component(path, 4, &out.disk_letter, &out.partition);
    // Channel directories count from 1, so "000" gives (0 - 1) & 0xFF = 255, the value for any
    // channel.
    out.channel_index = (static_cast<unsigned>(channel_dir) - 1u) & 0xFF;
    return out;
}

bool parse_partition_component(const char* path, int depth, char* letter, int* partition)
{
    const char* component = path_component(path, depth);
    char l = 0;
    int p = 0;
    if (component == nullptr || std::sscanf(component, "/ide%c%d", &l, &p) != 2)
        return false;
    *letter = l;
    *partition = p;
    return true;
}

Driver* driver_of_letter(FileSystem& fs, char letter, int partition)
{
    if (partition < 0)
        return nullptr;
    // Letter 'a' is disk 0, 'b' disk 1, and so on.
    return get_pdp(fs, static_cast<std::uint16_t>(static_cast<unsigned char>(letter) - 'a'),
                   static_cast<std::uint32_t>(partition));
}

PackedTime packed_from_fields(int year, int month, int day, int hour, int minute, int second)
{
    // Years before 2000 pack as 0, and each field is masked to its width. Example: 2011 becomes 11
    // in the top 6 bits.
    const auto y = static_cast<unsigned>(year < 2000 ? 0 : year - 2000);
    return (y & 0x3F) << 26 | (static_cast<unsigned>(month) & 0xF) << 22 |
           (static_cast<unsigned>(day) & 0x1F) << 17 | (static_cast<unsigned>(hour) & 0x1F) << 12 |
           (static_cast<unsigned>(minute) & 0x3F) << 6 | (static_cast<unsigned>(second) & 0x3F);
}

std::uint8_t record_type_of_letter(char letter)
{
    // 'A' is 1, 'M' 2, 'C' 3, 'H' 4; any other letter is 0.
    switch (letter) {
    case 'A':
        return 1;
    case 'M':
        return 2;
    case 'C':
        return 3;
    case 'H':
        return 4;
    default:
        return 0;
    }
}

bool parse_recording_path(FileSystem& fs, const char* path, RecordingPath* out)
{
    *out = RecordingPath{};
    // The record is cleared first so that summary-form fields that do not match stay 0; the
    // summary form always succeeds.
    if (std::strstr(path, "ch") && std::strstr(path, "ide"))
        return read_listing_form(fs, path, out);
    read_summary_form(path, out);
    return true;
}

} // namespace riri
