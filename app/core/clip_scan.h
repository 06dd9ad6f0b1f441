// The clip files of a PC folder as recordings of the store. Files whose
// names do not parse are kept as unnamed clips (channel 100), stamped with
// the time of the scan.
#pragma once

#include "app/core/rec_core_info.h"

#include <vector>

namespace kestrin {

struct ClipFile
{
    ui::WideString name;
    ui::WideString path;
    std::uint64_t length = 0;
};

// The folder with a final backslash, then "*.tqv".
ui::WideString ClipFilePattern(const ui::WideString& folder);

// The files in the order the system listed them. 0 when there was a clip
// file: the found list takes the clips in that order, the ordered list by
// start (equal starts in that order), and unnamed clips are appended to
// `unnamed` too. -1 when there was none; the found and ordered lists then
// keep their contents. Clips of a day or longer are skipped.
int ScanLocalClips(const std::vector<ClipFile>& files, const ui::DateTimeValue& now, RecordList* unnamed,
                   RecordList* found, RecordList* ordered);

} // namespace kestrin
