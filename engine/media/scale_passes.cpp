/*
 * Plain forms of the two scaling passes; the SSE2 forms fall back to these and must give the same
 * bytes.
 */
#include "engine/media/scale_passes.h"

namespace media {

void BlendLinesPortable(const uint8_t* const* lines, const int16_t* weights, int32_t taps, int32_t count,
                        int16_t* out)
{
    for (int32_t x = 0; x < count; ++x) {
        // 64 is half of 128, so the shift by 7 rounds to nearest; a byte of 255 under weights
        // summing to 16384 gives 255 × 128.
        int32_t sum = 64;
        for (int32_t t = 0; t < taps; ++t)
            sum += weights[t] * lines[t][x];
        out[x] = static_cast<int16_t>(sum >> 7);
    }
}

void BlendAlongLinePortable(const int16_t* line, int32_t line_begin, const int32_t* first,
                            const int16_t* weights, int32_t stride, int32_t count, uint8_t* out)
{
    for (int32_t i = 0; i < count; ++i, weights += stride) {
        const int16_t* samples = line + (first[i] - line_begin);
        // 2^20 is half of 2^21, covering the 14 weight bits and the line's 7 fraction bits, so the
        // shift rounds to nearest.
        int32_t sum = 1 << 20;
        for (int32_t t = 0; t < stride; ++t)
            sum += weights[t] * samples[t];
        out[i] = static_cast<uint8_t>(sum >> 21);
    }
}

} // namespace media
