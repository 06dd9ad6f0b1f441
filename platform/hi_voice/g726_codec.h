#pragma once
#include "platform/hi_voice/g726_state.h"

// G.726 ADPCM at 16, 24, 32 and 40 kbit/s (2 to 5 bits per code), bit-exact with
// the Recommendation's fixed-point decoder; output and input are 16-bit linear
// samples (the 14-bit signal times 4).
namespace hi_voice {

constexpr int kG726MinCodeBits = 2;

void g726_init(HiVoiceG726State& state);
int16_t g726_decode(HiVoiceG726State& state, int code_bits, unsigned code);
unsigned g726_encode(HiVoiceG726State& state, int code_bits, int16_t sample);

} // namespace hi_voice
