// A recording of GPS fixes on a vehicle-disk image, read back through the
// real Morvant.dll's GPS callback while it plays.
#pragma once

#include <vector>

namespace quillon_test {

struct Fix
{
    double longitude;
    double latitude;
};

// The fixes the recording holds, one a second.
extern const std::vector<Fix> kFixes;

// The fixes as the map window would get them from the engine.
std::vector<Fix> ReadFixesThroughTheEngine();

} // namespace quillon_test
