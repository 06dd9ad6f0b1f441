/*
 * Decoding and encoding both finish each sample through apply, so the encoder's predictor and step
 * index follow exactly what a decoder rebuilds from the same codes. Both entry points clamp the
 * step index into the table first, since a DVI4 header byte can hold up to 255.
 */
#include "platform/hi_voice/ima_adpcm.h"

namespace hi_voice {
namespace {

constexpr int16_t kStepSizes[kImaMaxStepIndex + 1] = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

// Gives the index change for the three magnitude bits: codes 0 to 3 step down by 1, and codes 4 to
// 7 step up by 2, 4, 6 or 8.
constexpr int kIndexSteps[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

int clamp(int value, int low, int high)
{
    return value < low ? low : value > high ? high : value;
}

// Applies one code to the channel, exactly as the decoder does.
int16_t apply(ImaAdpcmChannel& channel, unsigned code)
{
    const int step = kStepSizes[channel.step_index];
    // The difference is step / 8, plus step, step / 2 and step / 4 for bits 4, 2 and 1. Step 16
    // with code 5 gives 2 + 16 + 4 = 22, which is subtracted when bit 8 is set.
    int difference = step >> 3;
    if (code & 4) {
        difference += step;
    }
    if (code & 2) {
        difference += step >> 1;
    }
    if (code & 1) {
        difference += step >> 2;
    }
    channel.predictor =
        clamp((code & 8) ? channel.predictor - difference : channel.predictor + difference, -32768, 32767);
    channel.step_index = clamp(channel.step_index + kIndexSteps[code & 7], 0, kImaMaxStepIndex);
    return static_cast<int16_t>(channel.predictor);
}

} // namespace

int16_t ima_decode(ImaAdpcmChannel& channel, unsigned code)
{
    channel.step_index = clamp(channel.step_index, 0, kImaMaxStepIndex);
    return apply(channel, code & 0x0F);
}

unsigned ima_encode(ImaAdpcmChannel& channel, int16_t sample)
{
    channel.step_index = clamp(channel.step_index, 0, kImaMaxStepIndex);
    int step = kStepSizes[channel.step_index];
    int difference = sample - channel.predictor;
    unsigned code = 0;
    if (difference < 0) {
        code = 8;
        difference = -difference;
    }
    // Uses successive approximation with a halving step. With predictor 0, step 7 and sample 20:
    // 20 >= 7 sets bit 4 (13 left), 13 >= 3 sets bit 2 (10 left), 10 >= 1 sets bit 1, giving code
    // 7, which apply rebuilds as 11.
    for (unsigned bit = 4; bit != 0; bit >>= 1) {
        if (difference >= step) {
            code |= bit;
            difference -= step;
        }
        step >>= 1;
    }
    apply(channel, code);
    return code;
}

} // namespace hi_voice
