// Names of clip files: "<prefix>_ch<channel>_<start>_<end>_<type>..." with
// each time as "Y.MM.DD.hh.mm.ss", as the clip cutter and the vehicle disk's
// listings write them.
#pragma once

namespace kestrin {

// One time of a clip name, in the order the name's fields are stored.
struct ClipTime
{
    int second = 0, minute = 0, hour = 0, day = 0, month = 0, year = 0;
};

// 0 when the name (a file name or path) is a valid clip name, else 1. The
// checks are loose: hour 24, minute or second 60 and days past a month's end
// pass unchanged. The channel is 1-based and has no upper bound.
int ParseClipName(const wchar_t* file_name, int* channel, ClipTime* start, ClipTime* end);

} // namespace kestrin
