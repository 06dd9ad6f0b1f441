#pragma once
#include <cstdint>

#include "platform/hi_voice/g726_state.h"

// G.721 ADPCM (G.726 at 32 kbit/s) decoding to 16-bit linear PCM. The state runs
// on from frame to frame, so a stream split anywhere decodes to the same samples.
namespace media {

using G721State = HiVoiceG726State;

void g721_init(G721State& state);

// One 4-bit code to one sample (the 14-bit reconstructed signal times 4).
int16_t g721_decode_code(unsigned code, G721State& state);

// Low nibble first, then high nibble of every byte; returns the output byte count (4 x length).
int32_t g721_decode_frame(G721State& state, const uint8_t* data, int32_t length, int16_t* out);

} // namespace media
