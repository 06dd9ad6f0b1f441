// Names of the files that transfers write: clips cut from a recording and
// downloaded recordings. Every name is a plain name that stays in the save
// folder, whatever the disk or a clip name holds.
#pragma once

#include "platform/ui/wide_string.h"

namespace kestrin {

// '\', '/' and ':' become '_', and so does the first dot of every "..".
ui::WideString PlainFileName(const ui::WideString& name);

// The clip of source from s1 to s2 seconds: the recording's name with its
// start and end moved to start + s1 and start + s2, or "name[s1-s2].tqv"
// when the name holds no channel and times. AVI output ends in ".avi".
ui::WideString MakeClipFileName(const ui::WideString& source, int s1, int s2, bool avi, bool vehicle_disk);

// The recording's name without its four-character extension.
ui::WideString MakeDownloadName(const ui::WideString& source, bool vehicle_disk);

} // namespace kestrin
