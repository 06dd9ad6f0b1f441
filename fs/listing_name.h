// The names a recording list gives, and their reader:
//   xxx_ch<channel from 1>_<start YYYY.MM.DD.hh.mm.ss>_<end YYYY.MM.DD.hh.mm.ss>_<type letter>_FF.<tqv|jpg>
//   e.g. xxx_ch1_2011.03.05.08.00.00_2011.03.06.00.30.00_R_FF.tqv
// Each name carries the recording's own channel and both full dates, so a
// recording that runs past midnight keeps its true start and end.
#pragma once

#include <cstddef>

namespace riri {

struct ListingName
{
    int channel;  // counted from 1
    int start[6]; // year, month, day, hour, minute, second
    int end[6];
    char type_letter; // 'A', 'M', 'C', 'H' or 'R'
    bool picture;     // extension "jpg" rather than "tqv"
};

// False when the name does not fit into capacity bytes.
bool format_listing_name(char* out, std::size_t capacity, const ListingName& name);

// Reads the text from the first "ch" of `text` (the fields the opener of a
// recording reads as well): true when all fourteen fields are there. The
// extension is taken from the end of the name.
bool parse_listing_name(const char* text, ListingName* name);

} // namespace riri
