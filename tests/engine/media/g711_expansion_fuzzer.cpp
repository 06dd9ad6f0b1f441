// Expands any bytes with both G.711 tables into an output of exactly their size.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/media/g711_expansion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<int16_t> out(size);
    const auto length = static_cast<int32_t>(size);
    if (media::alaw_expand_frame(data, length, out.data()) != 2 * length ||
        media::mulaw_expand_frame(data, length, out.data()) != 2 * length) {
        __builtin_trap();
    }
    return 0;
}
