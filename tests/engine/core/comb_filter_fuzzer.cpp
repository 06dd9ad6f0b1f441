// Any picture size over a plane of exactly that size: the filter must stay
// inside the plane.
#include "engine/core/graph/comb_filter.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const int width = data[0] % 64;
    const int height = data[1] % 64;
    std::vector<std::uint8_t> plane(static_cast<std::size_t>(width) * height);
    const std::uint8_t* samples = data + 2;
    for (std::size_t i = 0; i < plane.size(); ++i)
        plane[i] = samples[i % (size - 2)];
    engine::DecombFrame(plane.data(), width, height);
    return 0;
}
