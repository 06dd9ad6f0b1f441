#pragma once
#include <cstdint>

#include "engine/media/g7231_bitstream.h"

// Excitation of the G.723.1 decoder: adaptive and fixed codebooks, the frame
// classification kept for concealment, and the concealment itself.
namespace media::g7231 {

// The Recommendation's random generator (concealment and comfort noise).
int16_t next_random(int& seed);

// Adaptive codebook vector of one subframe from the kPitchMax samples of
// excitation `history` that precede it.
void adaptive_codebook_vector(const int16_t* history, int pitch_lag, const SubframeParameters& subframe,
                              Rate rate, int16_t* vector);

// Fixed codebook vector of subframe `index`: MP-MLQ pulses at 6.3 kbit/s, ACELP
// pulses with pitch sharpening at 5.3 kbit/s.
void fixed_codebook_vector(const SubframeParameters& subframe, Rate rate, int pitch_lag, int index,
                           int16_t* vector);

struct Classification
{
    int interpolation_index; // pitch period to repeat when voiced, else 0
    int energy;              // of the last two subframes, scaled
    int scale;               // exponent of that scaling
};

// Classifies a decoded frame from its excitation (kPitchMax history samples,
// then the frame).
Classification classify_frame(const int16_t* excitation, int pitch_lag);

// Excitation that stands in for a lost frame: the last period repeated and
// attenuated when voiced, else random noise at the interpolation gain.
void conceal_excitation(const int16_t* history, int interpolation_index, int gain, int& seed, int16_t* frame);

} // namespace media::g7231
