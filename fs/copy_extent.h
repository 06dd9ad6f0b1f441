// What a copy from a handle's position to the end of its file has to bring.
// A new handle of a recording stands after the file's index part, while the
// file's length counts that part: the copy is measured from where it starts.
#pragma once

#include <cstdint>

namespace riri {

class CopyExtent
{
  public:
    // start: the handle's position when the copy begins; end: the length of
    // the file (the position at its end).
    CopyExtent(std::uint32_t start, std::uint32_t end);

    std::uint32_t bytes() const { return bytes_; }
    // The copy reached the end of the file.
    bool complete(std::uint64_t copied) const { return copied >= bytes_; }
    // Whole percents copied, truncated; 100 once complete.
    int percent(std::uint64_t copied) const;

  private:
    std::uint32_t bytes_;
};

} // namespace riri
