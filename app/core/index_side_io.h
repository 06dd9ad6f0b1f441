// Reading and writing index side files (see index_side_file.h).
#pragma once

#include "platform/ui/wide_string.h"

#include <cstdint>
#include <vector>

namespace kestrin {

// The side file of a recording, with the Index folder beside the executable.
ui::WideString IndexSideFileOf(const ui::WideString& recording, bool from_vehicle_disk);
// The whole file; false when it is missing, unreadable or holds no index
// blob (see IsIndexBlobLength).
bool ReadIndexBlob(const ui::WideString& path, std::vector<std::uint8_t>* blob);
// Writes the blob unless a file of its length is there already. Written
// beside and moved over the old one, so a failed write never leaves a cut
// blob under the side file's name.
void StoreIndexBlob(const ui::WideString& path, const std::vector<std::uint8_t>& blob);

} // namespace kestrin
