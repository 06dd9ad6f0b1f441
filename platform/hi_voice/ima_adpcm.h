#pragma once
#include <cstdint>

// IMA/DVI4 ADPCM: one 4-bit code per sample against a running predictor and step index.
namespace hi_voice {

struct ImaAdpcmChannel
{
    int predictor = 0;
    int step_index = 0;
};

constexpr int kImaMaxStepIndex = 88;

int16_t ima_decode(ImaAdpcmChannel& channel, unsigned code);
unsigned ima_encode(ImaAdpcmChannel& channel, int16_t sample);

} // namespace hi_voice
