/*
 * Builds the excitation vectors that the decoder sums, and derives what concealment needs. The
 * adaptive codebook filters a pitch-repeated window of the history with a row of tap gains. The
 * fixed codebook writes either combinatorially coded MP-MLQ pulses or four ACELP track pulses with
 * pitch sharpening into a zeroed subframe. classify_frame scales the history-plus-frame buffer,
 * looks near the pitch lag for a strongly correlated lag over the last two subframes, and returns
 * it with their energy. conceal_excitation later repeats that period, or falls back to seeded
 * noise.
 */
#include "engine/media/g7231_excitation.h"

#include <algorithm>
#include <cstring>

#include "engine/media/g7231_fixed_point.h"

namespace media::g7231 {
namespace {

// Position codes at or above the limit for a subframe index leave the MP-MLQ vector empty.
constexpr int32_t kPositionCodeLimit[kSubframes] = {593775, 142506, 593775, 142506};
constexpr int kShortPitchLimit = kSubframeLength - 2;

// The samples an adaptive codebook tap reads: the history at `lag`, repeated
// with that period through the subframe.
void pitch_residual(const int16_t* history, int lag, int16_t* residual)
{
    // lag must be positive. The % keeps every read from offset+2 on within lag samples, so a lag
    // shorter than the subframe repeats that window.
    int offset = kPitchMax - kPitchTaps / 2 - lag;
    residual[0] = history[offset];
    residual[1] = history[offset + 1];
    offset += 2;
    for (int i = 2; i < kSubframeLength + kPitchTaps - 1; ++i) {
        residual[i] = history[offset + (i - 2) % lag];
    }
}

void repeat_at_pitch(int16_t* vector, int pitch_lag)
{
    int16_t pulses[kSubframeLength];
    std::memcpy(pulses, vector, sizeof pulses);
    // Adds from the unchanged copy, so each repeat adds only the original pulses. pitch_lag must
    // be positive for the loop to end.
    for (int i = pitch_lag; i < kSubframeLength; i += pitch_lag) {
        for (int j = 0; j < kSubframeLength - i; ++j) {
            vector[i + j] = static_cast<int16_t>(vector[i + j] + pulses[j]);
        }
    }
}

void mp_mlq_pulses(const SubframeParameters& subframe, int pitch_lag, int index, int16_t* vector)
{
    if (subframe.pulse_positions >= kPositionCodeLimit[index]) {
        return;
    }
    const int16_t gain = kFixedCodebookGain[subframe.amplitude];
    int row = kMaxPulses - kPulsesPerSubframe[index];
    int remaining = subframe.pulse_positions;
    // Combinatorial decoding: a slot whose combination count still fits into the remaining code
    // gets no pulse. Otherwise the count is restored, a pulse is placed there, and the next row is
    // used.
    for (int slot = 0; slot < kSubframeLength / kGridSize; ++slot) {
        remaining -= kPulseCombinations[row][slot];
        if (remaining >= 0) {
            continue;
        }
        remaining += kPulseCombinations[row++][slot];
        // The first pulse placed reads sign bit count-1 and the last one reads bit 0; a set bit
        // makes the pulse negative.
        const bool negative = subframe.pulse_signs & (1 << (kMaxPulses - row));
        vector[subframe.grid + kGridSize * slot] = static_cast<int16_t>(negative ? -gain : gain);
        if (row == kMaxPulses) {
            break;
        }
    }
    if (subframe.pulse_train == 1) {
        repeat_at_pitch(vector, pitch_lag);
    }
}

void acelp_pulses(const SubframeParameters& subframe, int pitch_lag, int16_t* vector)
{
    const int gain = kFixedCodebookGain[subframe.amplitude];
    int positions = subframe.pulse_positions;
    int signs = subframe.pulse_signs;
    // Four tracks at offsets 0, 2, 4 and 6, each with 3 position bits and 1 sign bit. Example:
    // bits 5 on track 2 with grid 1 give position 40+1+2 = 43. Here a set sign bit means positive.
    for (int i = 0; i < 8; i += 2) {
        // The last position of a track can lie past the subframe: that pulse is dropped.
        const int position = ((positions & 7) << 3) + subframe.grid + i;
        if (position < kSubframeLength) {
            vector[position] = static_cast<int16_t>((signs & 1) ? gain : -gain);
        }
        positions >>= 3;
        signs >>= 1;
    }
    const int lag = kPitchContribution[subframe.adaptive_gain * 2] + pitch_lag + subframe.lag_offset - 1;
    const int beta = kPitchContribution[subframe.adaptive_gain * 2 + 1];
    if (lag < kShortPitchLimit) {
        // Runs forward, so samples already sharpened feed the later ones.
        for (int i = lag; i < kSubframeLength; ++i) {
            vector[i] = static_cast<int16_t>(vector[i] + ((beta * vector[i - lag]) >> 15));
        }
    }
}

// The lag around the pitch lag with the largest backward correlation, 0 when none is positive.
int best_backward_lag(const int16_t* signal, int pitch_lag, int length, int32_t& best_correlation)
{
    // The cap keeps lag+3 at most kPitchMax, so signal - lag stays inside the history.
    pitch_lag = std::min(kPitchMax - 3, pitch_lag);
    int best = 0;
    for (int lag = pitch_lag - 3; lag <= pitch_lag + 3; ++lag) {
        const int32_t correlation = dot_product(signal, signal - lag, length);
        // The comparison is strict, so ties keep the smaller lag and the caller's starting value
        // acts as a threshold.
        if (correlation > best_correlation) {
            best_correlation = correlation;
            best = lag;
        }
    }
    return best;
}

int32_t rounded_high_word(int32_t value)
{
    return add_saturated(value, 1 << 15) >> 16;
}

} // namespace

int16_t next_random(int& seed)
{
    // A 16-bit linear congruential step. The value is returned as int16_t, so seeds from 32768 up
    // come out negative.
    seed = (seed * 521 + 259) & 0xFFFF;
    return static_cast<int16_t>(seed);
}

void adaptive_codebook_vector(const int16_t* history, int pitch_lag, const SubframeParameters& subframe,
                              Rate rate, int16_t* vector)
{
    int16_t residual[kSubframeLength + kPitchTaps - 1];
    pitch_residual(history, pitch_lag + subframe.lag_offset - 1, residual);
    const int16_t* gains =
        (rate == Rate::High && pitch_lag < kShortPitchLimit) ? kAdaptiveGain85 : kAdaptiveGain170;
    gains += subframe.adaptive_gain * kPitchOrderTaps;
    for (int i = 0; i < kSubframeLength; ++i) {
        const int32_t sum = wrapped_dot_product(residual + i, gains, kPitchTaps);
        // The sum is doubled twice with saturation, then rounded to its high 16 bits.
        const int32_t doubled = add_saturated(sum, sum);
        vector[i] = static_cast<int16_t>(add_saturated(1 << 15, add_saturated(doubled, doubled)) >> 16);
    }
}

void fixed_codebook_vector(const SubframeParameters& subframe, Rate rate, int pitch_lag, int index,
                           int16_t* vector)
{
    // The pulse writers set only the pulse positions, so every other sample must already be zero.
    std::memset(vector, 0, kSubframeLength * sizeof *vector);
    if (rate == Rate::High) {
        mp_mlq_pulses(subframe, pitch_lag, index, vector);
    } else {
        acelp_pulses(subframe, pitch_lag, vector);
    }
}

Classification classify_frame(const int16_t* excitation, int pitch_lag)
{
    int16_t scaled[kPitchMax + kFrameLength];
    Classification result{};
    result.scale = scale_vector(scaled, excitation, kPitchMax + kFrameLength);
    const int16_t* last_half = scaled + kPitchMax + 2 * kSubframeLength;

    int32_t correlation = 0;
    const int lag = best_backward_lag(last_half, pitch_lag, 2 * kSubframeLength, correlation);
    correlation = rounded_high_word(correlation);
    result.energy = rounded_high_word(dot_product(last_half, last_half, 2 * kSubframeLength));
    if (correlation <= 0) {
        return result;
    }
    const int32_t best_energy =
        rounded_high_word(dot_product(last_half - lag, last_half - lag, 2 * kSubframeLength));
    // The frame counts as voiced when the squared correlation exceeds 1/8 of the product of the
    // energies. Example: correlation 100 and energies 200 and 300 give 60000>>3 = 7500 < 10000, so
    // the lag is kept.
    if ((best_energy * result.energy >> 3) < correlation * correlation) {
        result.interpolation_index = lag;
    }
    return result;
}

void conceal_excitation(const int16_t* history, int interpolation_index, int gain, int& seed, int16_t* frame)
{
    if (interpolation_index != 0) {
        for (int i = 0; i < interpolation_index; ++i) {
            // Takes the last period at 3/4 amplitude. Every read is below index kPitchMax, so
            // history and frame may share a buffer.
            frame[i] = static_cast<int16_t>((history[kPitchMax - interpolation_index + i] * 3) >> 2);
        }
        for (int i = interpolation_index; i < kFrameLength; ++i) {
            frame[i] = frame[i - interpolation_index];
        }
        return;
    }
    for (int i = 0; i < kFrameLength; ++i) {
        // The random values stay within the int16 range, so each sample's magnitude is at most
        // gain.
        frame[i] = static_cast<int16_t>((gain * next_random(seed)) >> 15);
    }
}

} // namespace media::g7231
