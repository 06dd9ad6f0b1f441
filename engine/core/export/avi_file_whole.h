// Whether a finished AVI file is whole by what it says of itself: its RIFF
// list ends within the file, and its index is there with an entry for
// each chunk at least. AVIFile writes its headers and the index only at the
// release, and under Wine answers every write onto a full drive as done,
// so a file whose last bytes found no room can still look long enough.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace engine {

// Reads `size` bytes of the file at `offset` into `out`; false when it
// cannot.
using AviFileReader = std::function<bool(std::uint64_t offset, void* out, std::size_t size)>;

bool AviFileIsWhole(const AviFileReader& read, std::uint64_t fileSize, std::uint64_t chunks);

} // namespace engine
