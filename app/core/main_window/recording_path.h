// Paths of recordings as the main window hands them on: the file name shown
// in the file list, and the narrow path the engine opens.
#pragma once

#include "platform/ui/wide_string.h"

#include <string>

namespace kestrin {

// The part after the last separator ('/' on the vehicle disk, else '\').
ui::WideString RecordingFileName(const ui::WideString& path, bool vehicle_disk);

// The engine copies an opened path into a field of its own: shorter paths
// only.
constexpr std::size_t kEnginePathLimit = 515;
bool FitsEnginePath(const std::string& narrow_path);

} // namespace kestrin
