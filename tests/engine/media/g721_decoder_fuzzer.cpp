// Decodes any bytes as G.721, whole and cut into frames at boundaries the input
// chooses (its first byte seeds the cuts); both must give the same samples.
// Only the first 256 bytes are decoded: the predictors adapt within a few
// hundred samples, and short inputs let the fuzzer try many more cuts.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/media/g721_decoder.h"

namespace {
constexpr size_t kMaxStream = 256;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    unsigned cut_seed = data[0];
    const uint8_t* stream = data + 1;
    const size_t length = std::min(size - 1, kMaxStream);

    media::G721State whole_state;
    media::g721_init(whole_state);
    std::vector<int16_t> whole(2 * length);
    media::g721_decode_frame(whole_state, stream, static_cast<int32_t>(length), whole.data());

    media::G721State cut_state;
    media::g721_init(cut_state);
    std::vector<int16_t> cut(2 * length);
    for (size_t done = 0; done < length;) {
        cut_seed = cut_seed * 1103515245u + 12345u;
        const size_t piece = std::min<size_t>(length - done, (cut_seed >> 16) % 17);
        media::g721_decode_frame(cut_state, stream + done, static_cast<int32_t>(piece),
                                 cut.data() + 2 * done);
        done += piece;
    }
    if (cut != whole) {
        __builtin_trap();
    }
    return 0;
}
