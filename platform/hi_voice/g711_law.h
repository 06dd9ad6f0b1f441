#pragma once
#include <cstdint>

// G.711 companding with the standard's tables: A-law codes as transmitted (even
// bits inverted), mu-law codes with all bits inverted.
namespace hi_voice {

int16_t alaw_to_linear(uint8_t code);
int16_t mulaw_to_linear(uint8_t code);
uint8_t linear_to_alaw(int16_t sample);
uint8_t linear_to_mulaw(int16_t sample);

} // namespace hi_voice
