/*
 * Decodes one 4-bit ADPCM frame to 16-bit samples. Each code's low three bits scale the step into
 * a delta, and bit 3 chooses subtraction. The predictor is clamped to the 16-bit range, and the
 * step is rescaled by a factor chosen by the magnitude.
 */
#include "engine/media/adpcm4_decoder.h"

#include <algorithm>

namespace media {
namespace {

// Factors over 256: magnitudes 0 to 3 shrink the step to about 0.9, magnitudes 4 to 7 grow it up
// to about 2.4.
constexpr int32_t kStepFactors[8] = {230, 230, 230, 230, 307, 409, 512, 614};
constexpr int32_t kMinimumStep = 16;

int16_t read_le16(const uint8_t* p)
{
    return static_cast<int16_t>(p[0] | (p[1] << 8));
}

struct Adpcm4State
{
    int32_t predictor;
    int32_t step;

    int16_t decode(unsigned code)
    {
        const int32_t magnitude = code & 7;
        const int32_t delta = step * magnitude;
        predictor = std::clamp((code & 8) ? predictor - delta : predictor + delta, -32768, 32767);
        // The new step keeps only its low 16 bits; one that wrapped negative falls to the minimum.
        const auto next = static_cast<int16_t>((step * kStepFactors[magnitude]) >> 8);
        step = std::max<int32_t>(next, kMinimumStep);
        return static_cast<int16_t>(predictor);
    }
};

} // namespace

int32_t adpcm4_decode_frame(const uint8_t* data, int32_t length, int16_t* out)
{
    constexpr int32_t kHeaderBytes = 4;
    if (length <= kHeaderBytes)
        return 0;
    Adpcm4State state{read_le16(data), read_le16(data + 2)};
    for (int32_t i = kHeaderBytes; i < length; ++i) {
        *out++ = state.decode(data[i] & 0x0F);
        *out++ = state.decode(data[i] >> 4);
    }
    // Each input byte after the header yields two 2-byte samples: length 10 writes 12 samples, 24
    // bytes, and out must hold them.
    return 4 * (length - kHeaderBytes);
}

} // namespace media
