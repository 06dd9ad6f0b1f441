#pragma once
#include <cstdint>

#include "engine/media/g7231_bitstream.h"

// Annex A comfort noise: the SID gain and the random excitation of silent frames.
namespace media::g7231 {

constexpr int kComfortNoiseSeed = 12345;

// The gain a 6-bit SID gain index stands for.
int sid_gain_from_index(int index);

// SID gain (already dequantised) estimated from the energy of the last active
// frame, when silence begins without a SID frame.
int estimate_sid_gain(int energy, int scale);

// One frame of random excitation at `gain`: random pitch lags and adaptive
// codebook gains over the excitation history, plus random pulses whose common
// amplitude brings each pair of subframes to the target energy. `excitation`
// holds kPitchMax history samples, then the frame is written behind them.
void comfort_noise_excitation(int gain, Rate rate, int& seed, int16_t* excitation);

} // namespace media::g7231
