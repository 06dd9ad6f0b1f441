/*
 * Builds recording-list names and reads them back. The format string and the sscanf pattern share
 * one field order, so parse_listing_name recovers the channel, both dates and the type letter that
 * format_listing_name wrote.
 */
#include "fs/listing_name.h"

#include <cstdio>
#include <cstring>

namespace riri {

bool format_listing_name(char* out, std::size_t capacity, const ListingName& n)
{
    const int written = std::snprintf(
        out, capacity, "xxx_ch%d_%d.%02d.%02d.%02d.%02d.%02d_%d.%02d.%02d.%02d.%02d.%02d_%c_FF.%s", n.channel,
        n.start[0], n.start[1], n.start[2], n.start[3], n.start[4], n.start[5], n.end[0], n.end[1], n.end[2],
        n.end[3], n.end[4], n.end[5], n.type_letter, n.picture ? "jpg" : "tqv");
    // snprintf returns the full length it needed, so a value of capacity or more means the name
    // was cut.
    return written > 0 && static_cast<std::size_t>(written) < capacity;
}

bool parse_listing_name(const char* text, ListingName* n)
{
    // Parsing starts at the first "ch", so whatever stands before it, such as the "xxx_" prefix,
    // is skipped.
    const char* at = std::strstr(text, "ch");
    if (at == nullptr)
        return false;
    char type[16] = {};
    const int fields =
        std::sscanf(at, "ch%d_%d.%02d.%02d.%02d.%02d.%02d_%d.%02d.%02d.%02d.%02d.%02d_%15s", &n->channel,
                    &n->start[0], &n->start[1], &n->start[2], &n->start[3], &n->start[4], &n->start[5],
                    &n->end[0], &n->end[1], &n->end[2], &n->end[3], &n->end[4], &n->end[5], type);
    // The %15s field takes the whole tail, for example "R_FF.tqv", and only its first character is
    // kept as the type letter.
    if (fields != 14)
        return false;
    n->type_letter = type[0];
    const std::size_t length = std::strlen(text);
    // The picture flag comes only from a ".jpg" ending on the full text; names shorter than four
    // characters count as not a picture.
    n->picture = length >= 4 && std::strcmp(text + length - 4, ".jpg") == 0;
    return true;
}

} // namespace riri
