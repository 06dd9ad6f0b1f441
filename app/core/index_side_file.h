// The index side file (".tqi") of a recording: the engine's key-frame index
// blob, kept beside a PC recording or in the "Index" folder beside the
// executable for a vehicle-disk recording.
#pragma once

#include "platform/ui/wide_string.h"

#include <cstdint>

namespace kestrin {

// The side file's path; empty when the recording has none: a path of fewer
// than 5 characters, or a vehicle-disk name that is not a plain name (a
// separator, ':' or "..", which would leave the Index folder).
// index_folder ends in a backslash.
ui::WideString IndexSidePath(const ui::WideString& recording, bool from_vehicle_disk,
                             const ui::WideString& index_folder);

// A blob the engine can take: a 20-byte header and at least one 20-byte
// entry, and no more entries than the largest recording's index holds.
bool IsIndexBlobLength(std::uint64_t length);

} // namespace kestrin
