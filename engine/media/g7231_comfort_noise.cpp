/*
 * Generates the Annex A comfort noise. A 6-bit SID gain index maps to a gain. An energy measured
 * on the last active frame is quantised to its nearest index and mapped back to a gain.
 * comfort_noise_excitation draws random pitch lags and adaptive gains and runs the adaptive
 * codebook over the excitation history. add_pulses then puts 11 signed random pulses on each pair
 * of subframes, at the amplitude that brings the pair to the target energy. Every draw advances
 * the caller's seed, so the noise depends on the order of the draws.
 */
#include "engine/media/g7231_comfort_noise.h"

#include <algorithm>
#include <cstdlib>

#include "engine/media/g7231_excitation.h"
#include "engine/media/g7231_fixed_point.h"

namespace media::g7231 {
namespace {

// This is close to 2^16/240 (65536/273 is about 240.06), so multiplying by it and shifting by 16
// divides the scaled energy by about 240.
constexpr int kEnergyFilter = 273;
// Each start equals the doubled square of its segment's first index. Index 16 gives 1024>>5 = 32
// and 2*32*32 = 2048; index 32 gives 3072>>5 = 96 and 2*96*96 = 18432.
constexpr int32_t kSegmentStarts[2] = {2048, 18432}; // energies where the 2nd and 3rd segments begin
constexpr int kSegmentFirstIndex[3] = {0, 16, 32};
constexpr int kSegmentEndIndex[3] = {16, 32, 64};
constexpr int kNoiseLagOffset[kSubframes] = {1, 0, 1, 3};
constexpr int kAdaptiveGainRowsUsed = 50;
constexpr int kPulsesPerPair = 11;
constexpr int kInverseOf11 = 2979; // 2^15 / 11
constexpr int kPulseAmplitudeLimit = 10000;

// Only the 15 low bits of the random value are used, so the result lies in [0, bound). For bound
// 21 the largest result is (32767*21)>>15 = 20.
int random_below(int& seed, int bound)
{
    return ((next_random(seed) & 0x7FFF) * bound) >> 15;
}

// The energy measure x that the quantiser compares with twice a level's square
// (the level in 1/32 units).
int64_t doubled_square_of_level(int index)
{
    const int64_t level = sid_gain_from_index(index) >> 5;
    return 2 * level * level;
}

// Picks the segment by threshold, then the index in that segment whose doubled square is nearest
// to x; ties keep the lower index. Example: x = 1000 is in segment 0, where index i gives 8i^2.
// Index 11 gives 968 (32 away) and index 12 gives 1152 (152 away), so the result is 11.
int quantize_sid_energy(int32_t x)
{
    const int segment = x >= kSegmentStarts[1] ? 2 : x >= kSegmentStarts[0] ? 1 : 0;
    int best = kSegmentFirstIndex[segment];
    for (int index = best + 1; index < kSegmentEndIndex[segment]; ++index) {
        if (std::llabs(x - doubled_square_of_level(index)) < std::llabs(x - doubled_square_of_level(best))) {
            best = index;
        }
    }
    return best;
}

struct PulsePlan
{
    int position[kPulsesPerPair];
    int sign[kPulsesPerPair]; // +-2^14
};

// Random positions (on one grid per subframe) and signs of the pulses of two subframes.
void plan_pulses(int& seed, PulsePlan (&plans)[2])
{
    int grid[kSubframes];
    for (int pair = 0; pair < 2; ++pair) {
        // Each pair uses 13 bits: one grid bit for each subframe, then 11 sign bits.
        int bits = random_below(seed, 1 << 13);
        grid[2 * pair] = bits & 1;
        // The odd subframe's grid includes kSubframeLength because positions index the pair's two
        // subframes as one array.
        grid[2 * pair + 1] = ((bits >> 1) & 1) + kSubframeLength;
        bits >>= 2;
        for (int j = 0; j < kPulsesPerPair; ++j) {
            plans[pair].sign[j] = ((bits & 1) * 2 - 1) * (1 << 14);
            bits >>= 1;
        }
    }
    for (int s = 0; s < kSubframes; ++s) {
        int free_slots[kSubframeLength / kGridSize];
        for (int j = 0; j < kSubframeLength / kGridSize; ++j) {
            free_slots[j] = j;
        }
        int count = kSubframeLength / kGridSize;
        // The odd subframe's pulses follow the even subframe's in the plan, so the two counts of a
        // pair must fill all 11 entries that add_pulses reads.
        const int first = (s % 2 == 0) ? 0 : kPulsesPerSubframe[s - 1];
        for (int j = 0; j < kPulsesPerSubframe[s]; ++j) {
            // Moving the last free slot into the picked one shrinks the list, so the positions
            // within a subframe stay distinct.
            const int pick = random_below(seed, count);
            plans[s / 2].position[first + j] = free_slots[pick] * 2 + grid[s];
            free_slots[pick] = free_slots[--count];
        }
    }
}

// Adds the pulses to two subframes of adaptive excitation with the amplitude
// that gives them the target energy of `gain`.
void add_pulses(const PulsePlan& plan, int gain, int16_t* pair)
{
    constexpr int kPairLength = 2 * kSubframeLength;
    int magnitudes = 0;
    for (int j = 0; j < kPairLength; ++j) {
        magnitudes |= std::abs(int{pair[j]});
    }
    magnitudes = std::min(magnitudes, 0x7FFF);
    // The OR of all magnitudes bounds the largest one. The shift brings that to about 11 bits, and
    // scales up by at most 4 (shift -2).
    int shift = magnitudes == 0 ? 0 : std::max(highest_bit(static_cast<uint32_t>(magnitudes)) - 10, -2);

    int scaled[kPairLength];
    int64_t energy = 0;
    for (int j = 0; j < kPairLength; ++j) {
        scaled[j] = shift < 0 ? pair[j] * (1 << -shift) : pair[j] >> shift;
        energy += int64_t{scaled[j]} * scaled[j];
    }
    int64_t correlation = 0;
    for (int j = 0; j < kPulsesPerPair; ++j) {
        correlation += int64_t{scaled[plan.position[j]]} * plan.sign[j];
    }
    // With signs of 2^14 and 2*2979 close to 2^16/11, b0 is the signed sum of scaled samples at
    // the pulse positions divided by 11, rounded.
    const int b0 = static_cast<int>((correlation * 2 * kInverseOf11 + (1 << 29)) >> 30);

    int64_t target = int64_t{gain} * ((gain * kSubframeLength) >> 5);
    // Moves the target energy into the scaled domain, because scaling samples by 2^-shift scales
    // their energy by 2^(-2*shift).
    target = shift * 2 + 3 >= 0 ? target >> (shift * 2 + 3) : target * (int64_t{1} << -(shift * 2 + 3));
    const int c = static_cast<int>((int64_t{saturate32(energy * 2)} - target) * kInverseOf11 >> 15);

    // Root of x^2 + 2 b0 x + c = 0 of the smaller magnitude.
    const int64_t discriminant = int64_t{b0} * b0 * 2 - c;
    // When there is no real root, the vertex of the quadratic, -b0, is used.
    int64_t amplitude = -b0;
    if (discriminant > 0) {
        const int root = half_square_root(static_cast<uint32_t>(std::min<int64_t>(discriminant, INT32_MAX)));
        amplitude = root - b0;
        const int64_t other = root + b0;
        if (std::llabs(other) < std::llabs(amplitude)) {
            amplitude = -other;
        }
    }
    // The extra step doubles the amplitude while undoing the scaling; the 2^14 signs and the >>15
    // below halve it again.
    ++shift;
    amplitude = shift < 0 ? amplitude >> -shift : amplitude * (int64_t{1} << shift);
    amplitude = std::clamp<int64_t>(amplitude, -kPulseAmplitudeLimit, kPulseAmplitudeLimit);
    for (int j = 0; j < kPulsesPerPair; ++j) {
        int16_t& sample = pair[plan.position[j]];
        sample = saturate16(sample + ((amplitude * plan.sign[j]) >> 15));
    }
}

} // namespace

int sid_gain_from_index(int index)
{
    // Three linear segments with steps 64, 128 and 256: index 15 gives 960, 16 gives 1024, 31
    // gives 2944 and 32 gives 3072.
    if (index < 16) {
        return index << 6;
    }
    if (index < 32) {
        return (index - 8) << 7;
    }
    return (index - 20) << 8;
}

int estimate_sid_gain(int energy, int scale)
{
    // The energy is scaled by 2^(16 - 2*scale). Capping the shift at 32 keeps the 64-bit product
    // defined, and below -31 only the sign is left.
    const int shift = 16 - scale * 2;
    int64_t scaled = 0;
    if (shift > 0) {
        scaled = saturate32(int64_t{energy} * (int64_t{1} << std::min(shift, 32)));
    } else if (shift < -31) {
        scaled = energy < 0 ? -1 : 0;
    } else {
        scaled = energy >> -shift;
    }
    const int32_t x = saturate32(scaled * kEnergyFilter >> 16);
    return sid_gain_from_index(quantize_sid_energy(x));
}

void comfort_noise_excitation(int gain, Rate rate, int& seed, int16_t* excitation)
{
    // Lags fall in 123..143 for the first pair and 123..141 for the second.
    const int pitch_lag[2] = {random_below(seed, 21) + 123, random_below(seed, 19) + 123};
    SubframeParameters subframes[kSubframes] = {};
    for (int s = 0; s < kSubframes; ++s) {
        // Uses rows 1..50 of the adaptive gain table.
        subframes[s].adaptive_gain = random_below(seed, kAdaptiveGainRowsUsed) + 1;
        subframes[s].lag_offset = kNoiseLagOffset[s];
    }
    PulsePlan plans[2];
    plan_pulses(seed, plans);

    // Both subframes of a pair get their adaptive vectors before that pair's pulses are added on
    // top.
    for (int pair = 0; pair < 2; ++pair) {
        for (int s = 2 * pair; s < 2 * pair + 2; ++s) {
            adaptive_codebook_vector(excitation + s * kSubframeLength, pitch_lag[pair], subframes[s], rate,
                                     excitation + kPitchMax + s * kSubframeLength);
        }
        add_pulses(plans[pair], gain, excitation + kPitchMax + 2 * pair * kSubframeLength);
    }
}

} // namespace media::g7231
