#pragma once
#include <array>
#include <cstdint>

// G.711 expansion of recorded audio to 16-bit linear PCM, one code byte per sample.
namespace media {

using ExpansionTable = std::array<int16_t, 256>;

// The standard's A-law decoder output (13-bit) times 8, indexed by the code as transmitted.
const ExpansionTable& alaw_expansion_table();

// The standard's mu-law decoder output (14-bit) times 4, except that the two zero
// codes give small non-zero values (0x7F -2, 0xFF +2), as the recorder's audio expects.
const ExpansionTable& mulaw_expansion_table();

// Both write `length` samples and return the output byte count (0 for length <= 0).
int32_t alaw_expand_frame(const uint8_t* data, int32_t length, int16_t* out);
int32_t mulaw_expand_frame(const uint8_t* data, int32_t length, int16_t* out);

} // namespace media
