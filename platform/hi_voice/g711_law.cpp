/*
 * Converts between 16-bit linear samples and 8-bit G.711 codes. The encoders scale the sample down
 * and split it into sign and magnitude. They find the segment as the first table end at or above
 * the magnitude, pack the segment with 4 mantissa bits and then apply the inversion mask. The
 * decoders remove the mask and rebuild the middle of the quantisation step.
 */
#include "platform/hi_voice/g711_law.h"

namespace hi_voice {
namespace {

// Index of the first segment end at or above the value; 8 when beyond all.
int segment_of(int value, const int (&segment_ends)[8])
{
    int segment = 0;
    // At most 8 comparisons are made.
    while (segment < 8 && value > segment_ends[segment]) {
        ++segment;
    }
    return segment;
}

constexpr int kAlawSegmentEnds[8] = {0x1F, 0x3F, 0x7F, 0xFF, 0x1FF, 0x3FF, 0x7FF, 0xFFF};
constexpr int kMulawSegmentEnds[8] = {0x3F, 0x7F, 0xFF, 0x1FF, 0x3FF, 0x7FF, 0xFFF, 0x1FFF};
constexpr int kMulawBias = 0x84;

} // namespace

int16_t alaw_to_linear(uint8_t code)
{
    // For example, code 0xD5 gives value 0x80: segment 0, magnitude 8, positive, so +8.
    const int value = code ^ 0x55;
    const int segment = (value & 0x70) >> 4;
    int magnitude = (value & 0x0F) << 4;
    if (segment == 0) {
        magnitude += 8;
    } else {
        // Above segment 0, the segment's leading bit and a half step are restored, then the value
        // is shifted by segment - 1.
        magnitude = (magnitude + 0x108) << (segment - 1);
    }
    return static_cast<int16_t>((value & 0x80) ? magnitude : -magnitude);
}

int16_t mulaw_to_linear(uint8_t code)
{
    const int value = ~code & 0xFF;
    // For example, code 0xFF gives value 0, magnitude 132, and 132 - 132 = 0.
    const int magnitude = (((value & 0x0F) << 3) + kMulawBias) << ((value & 0x70) >> 4);
    return static_cast<int16_t>((value & 0x80) ? kMulawBias - magnitude : magnitude - kMulawBias);
}

uint8_t linear_to_alaw(int16_t sample)
{
    int value = sample >> 3;
    int mask = 0xD5;
    if (value < 0) {
        mask = 0x55;
        // -value - 1 makes the negative range meet the positive: -8 >> 3 is -1, which becomes
        // magnitude 0.
        value = -value - 1;
    }
    const int segment = segment_of(value, kAlawSegmentEnds);
    if (segment >= 8) {
        return static_cast<uint8_t>(0x7F ^ mask);
    }
    // Segments 0 and 1 share a shift of 1.
    const int mantissa = (value >> (segment < 2 ? 1 : segment)) & 0x0F;
    return static_cast<uint8_t>(((segment << 4) | mantissa) ^ mask);
}

uint8_t linear_to_mulaw(int16_t sample)
{
    int value = sample >> 2;
    int mask = 0xFF;
    if (value < 0) {
        value = -value;
        mask = 0x7F;
    }
    // 32767 >> 2 is 8191, clipped to 8159. Adding the bias gives 8192, past the last end, so the
    // result is 0x7F ^ 0xFF = 0x80.
    if (value > 8159) {
        value = 8159;
    }
    value += kMulawBias >> 2;
    const int segment = segment_of(value, kMulawSegmentEnds);
    if (segment >= 8) {
        return static_cast<uint8_t>(0x7F ^ mask);
    }
    return static_cast<uint8_t>(((segment << 4) | ((value >> (segment + 1)) & 0x0F)) ^ mask);
}

} // namespace hi_voice
