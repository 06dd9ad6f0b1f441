/*
 * Runs the adaptive differential PCM coder in both directions over one shared state. Each sample
 * begins with estimate, which gives the predicted signal, its zero-predictor part and the
 * quantiser scale. The encoder quantises the difference between the sample and that prediction,
 * and both directions then run step, which reconstructs the signal and adapts the predictors, the
 * scale and the speed control. An encoder and a decoder started from g726_init and given the same
 * codes therefore keep identical states. code_bits picks one of four table sets, whose per-code
 * tables hold 4, 8, 16 or 32 entries, and it must lie within them.
 */
#include "platform/hi_voice/g726_codec.h"

#include <cstdlib>

namespace hi_voice {
namespace {

// The Recommendation's tables per rate: quantiser decision levels (log domain,
// a level at or above which the next magnitude begins), inverse quantiser log
// outputs, the scale factor multiplier W(I) and the rate-of-change function F(I).
struct RateTables
{
    // decision_level_count levels give magnitudes 0 through count. At 7 levels that is 8
    // magnitudes, and the sign doubles them to the 16 codes of the table.
    const int* decision_levels;
    int decision_level_count;
    const int16_t* log_outputs;
    const int16_t* scale_multiplier;
    const uint8_t* rate_of_change;
};

constexpr int kLevels16[] = {261};
constexpr int16_t kLogOut16[] = {116, 365, 365, 116};
constexpr int16_t kW16[] = {-22, 439, 439, -22};
constexpr uint8_t kF16[] = {0, 7, 7, 0};

constexpr int kLevels24[] = {8, 218, 331};
constexpr int16_t kLogOut24[] = {-2048, 135, 273, 373, 373, 273, 135, -2048};
constexpr int16_t kW24[] = {-4, 30, 137, 582, 582, 137, 30, -4};
constexpr uint8_t kF24[] = {0, 1, 2, 7, 7, 2, 1, 0};

constexpr int kLevels32[] = {-124, 80, 178, 246, 300, 349, 400};
constexpr int16_t kLogOut32[] = {-2048, 4,   135, 213, 273, 323, 373, 425,
                                 425,   373, 323, 273, 213, 135, 4,   -2048};
constexpr int16_t kW32[] = {-12, 18, 41, 64, 112, 198, 355, 1122, 1122, 355, 198, 112, 64, 41, 18, -12};
constexpr uint8_t kF32[] = {0, 0, 0, 1, 1, 1, 3, 7, 7, 3, 1, 1, 1, 0, 0, 0};

constexpr int kLevels40[] = {-122, -16, 68, 139, 198, 250, 298, 339, 378, 413, 445, 475, 502, 528, 553};
constexpr int16_t kLogOut40[] = {-2048, -66, 28,  104, 169, 224, 274, 318, 358, 395,  429,
                                 459,   488, 514, 539, 566, 566, 539, 514, 488, 459,  429,
                                 395,   358, 318, 274, 224, 169, 104, 28,  -66, -2048};
constexpr int16_t kW40[] = {14,  14,  24,  39,  40,  41,  58,  100, 141, 179, 219, 280, 358, 440, 529, 696,
                            696, 529, 440, 358, 280, 219, 179, 141, 100, 58,  41,  40,  39,  24,  14,  14};
constexpr uint8_t kF40[] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 3, 4, 5, 6, 6,
                            6, 6, 5, 4, 3, 2, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};

constexpr RateTables kRates[] = {
    {kLevels16, 1, kLogOut16, kW16, kF16},
    {kLevels24, 3, kLogOut24, kW24, kF24},
    {kLevels32, 7, kLogOut32, kW32, kF32},
    {kLevels40, 15, kLogOut40, kW40, kF40},
};

const RateTables& tables_for(int code_bits)
{
    // Indexes kRates directly, so code_bits must select one of its four entries.
    return kRates[code_bits - kG726MinCodeBits];
}

// Number of significant bits of a non-negative value below 2^15.
int bit_length(int value)
{
    int bits = 0;
    // bit_length(5) is 3 and bit_length(0) is 0. The result never exceeds 15.
    while (bits < 15 && value >= (1 << bits)) {
        ++bits;
    }
    return bits;
}

// The Recommendation's floating-point form of a signed magnitude.
int16_t to_float_form(int magnitude, bool negative)
{
    if (magnitude == 0) {
        // Zero takes exponent 0 and mantissa 32: 0x20, or 0xFC20 when negative.
        return static_cast<int16_t>(negative ? 0xFC20 - 0x10000 : 0x20);
    }
    const int exponent = bit_length(magnitude);
    // Magnitude 5 gives exponent 3 and mantissa (5 << 6) >> 3 = 40, so 3 * 64 + 40 = 232.
    // Subtracting 0x400 marks the negative form.
    const int value = (exponent << 6) + ((magnitude << 6) >> exponent);
    return static_cast<int16_t>(negative ? value - 0x400 : value);
}

// FMULT: product of a predictor coefficient and a floating-point delay value.
int multiply(int coefficient, int float_value)
{
    // A negative coefficient's magnitude is kept to 13 bits.
    const int magnitude = coefficient > 0 ? coefficient : (-coefficient) & 0x1FFF;
    const int exponent = bit_length(magnitude) - 6;
    // The mantissa is normalised to 6 bits, with 32 standing for a zero coefficient.
    const int mantissa = magnitude == 0 ? 32 : exponent >= 0 ? magnitude >> exponent : magnitude << -exponent;
    const int product_exponent = exponent + ((float_value >> 6) & 0xF) - 13;
    // Adding 0x30 rounds before the 4-bit shift.
    const int product_mantissa = (mantissa * (float_value & 0x3F) + 0x30) >> 4;
    const int product = product_exponent >= 0 ? (product_mantissa << product_exponent) & 0x7FFF
                                              : product_mantissa >> -product_exponent;
    // The product is negative exactly when the two signs differ.
    return (coefficient ^ float_value) < 0 ? -product : product;
}

struct Estimate
{
    int zero_part; // SEZ
    int signal;    // SE
    int scale;     // Y
};

Estimate estimate(const HiVoiceG726State& state)
{
    int zero_sum = 0;
    for (int i = 0; i < 6; ++i) {
        // The six zero coefficients weigh the six delayed differences, and the two pole
        // coefficients weigh the two delayed reconstructed signals.
        zero_sum += multiply(state.b[i] >> 2, state.dq[i]);
    }
    const int pole_sum = multiply(state.a[1] >> 2, state.sr[1]) + multiply(state.a[0] >> 2, state.sr[0]);

    int scale = state.yu;
    // With ap at 256 or more the scale is the fast one, yu. Below that, yl >> 6 moves toward yu by
    // ap >> 2 sixty-fourths: yu 1000, yl >> 6 of 800 and ap 128 give 800 + (200 * 32 >> 6) = 900.
    if (state.ap < 256) {
        scale = state.yl >> 6;
        const int difference = state.yu - scale;
        const int speed = state.ap >> 2;
        if (difference > 0) {
            scale += (difference * speed) >> 6;
        } else if (difference < 0) {
            // Adding 0x3F rounds a negative step toward zero.
            scale += (difference * speed + 0x3F) >> 6;
        }
    }
    return {zero_sum >> 1, (zero_sum + pole_sum) >> 1, scale};
}

// Inverse quantiser: signed magnitude with the sign in bit 15 as a negative int.
int reconstruct_difference(bool negative, int log_output, int scale)
{
    const int log_difference = log_output + (scale >> 2);
    if (log_difference < 0) {
        // A negative log difference gives a zero magnitude that keeps its sign as -0x8000.
        return negative ? -0x8000 : 0;
    }
    const int exponent = (log_difference >> 7) & 15;
    const int mantissa = 128 + (log_difference & 127);
    // Log difference 300 gives exponent 2 and mantissa 172, and (172 << 7) >> 12 = 5.
    const int magnitude = (mantissa << 7) >> (14 - exponent);
    // The negative form has bit 15 set as a negative int. Masking with 0x7FFF or 0x3FFF gives the
    // magnitude back.
    return negative ? magnitude - 0x8000 : magnitude;
}

void update_pole_predictor(HiVoiceG726State& state, int pk0, int partial_signal, int& a2p)
{
    // Nonzero when the partial signal's sign differs from the previous one.
    const int sign_change1 = pk0 ^ state.pk[0];
    // a2 leaks by 1/128 each step.
    a2p = state.a[1] - (state.a[1] >> 7);
    if (partial_signal != 0) {
        const int fa1 = sign_change1 ? state.a[0] : -state.a[0];
        // The a1 term changes a2 by at most 0x100 one way or 0xFF the other.
        if (fa1 < -8191) {
            a2p -= 0x100;
        } else if (fa1 > 8191) {
            a2p += 0xFF;
        } else {
            a2p += fa1 >> 5;
        }
        if (pk0 ^ state.pk[1]) {
            // a2 is kept within ±12288.
            a2p = a2p <= -12160 ? -12288 : a2p >= 12416 ? 12288 : a2p - 0x80;
        } else {
            a2p = a2p <= -12416 ? -12288 : a2p >= 12160 ? 12288 : a2p + 0x80;
        }
    }
    state.a[1] = static_cast<int16_t>(a2p);

    // a1 leaks by 1/256 and moves 192 toward agreement with the sign.
    int a1 = state.a[0] - (state.a[0] >> 8);
    if (partial_signal != 0) {
        a1 += sign_change1 == 0 ? 192 : -192;
    }
    // a1 is kept within ±(15360 - a2).
    const int a1_limit = 15360 - a2p;
    a1 = a1 < -a1_limit ? -a1_limit : a1 > a1_limit ? a1_limit : a1;
    state.a[0] = static_cast<int16_t>(a1);
}

void update_zero_predictor(HiVoiceG726State& state, int code_bits, int difference)
{
    for (int i = 0; i < 6; ++i) {
        int b = state.b[i];
        // The leak is 1/512 at 5-bit codes and 1/256 otherwise.
        b -= b >> (code_bits == 5 ? 9 : 8);
        if (difference & 0x7FFF) {
            // A coefficient grows when the new difference and its delayed value share a sign. A
            // zero-magnitude difference changes only the leak.
            b += (difference ^ state.dq[i]) >= 0 ? 128 : -128;
        }
        state.b[i] = static_cast<int16_t>(b);
    }
}

void update_speed_control(HiVoiceG726State& state, int scale, int transition, int fi)
{
    // dms averages fi over about 32 steps, and dml averages 4 * fi over about 128.
    state.dms = static_cast<int16_t>(state.dms + ((fi - state.dms) >> 5));
    state.dml = static_cast<int16_t>(state.dml + (((fi << 2) - state.dml) >> 7));
    if (transition) {
        // A transition forces the fast setting.
        state.ap = 256;
    } else if (scale < 1536 || state.td == 1 || std::abs((state.dms << 2) - state.dml) >= (state.dml >> 3)) {
        state.ap = static_cast<int16_t>(state.ap + ((0x200 - state.ap) >> 4));
    } else {
        state.ap = static_cast<int16_t>(state.ap + ((-state.ap) >> 4));
    }
}

// One step after the code is known: reconstruct, then adapt every state variable.
int step(HiVoiceG726State& state, int code_bits, unsigned code, const Estimate& estimate)
{
    const RateTables& tables = tables_for(code_bits);
    // The code's top bit is the sign.
    const bool negative = (code >> (code_bits - 1)) & 1;
    const int difference = reconstruct_difference(negative, tables.log_outputs[code], estimate.scale);
    const int signal =
        difference < 0 ? estimate.signal - (difference & 0x3FFF) : estimate.signal + difference;
    // The partial signal is the difference plus the zero-predictor estimate.
    const int partial_signal = signal - estimate.signal + estimate.zero_part;
    // wi and fi enter in fixed point, scaled by 32 and 512.
    const int wi = tables.scale_multiplier[code] * 32;
    const int fi = tables.rate_of_change[code] * 512;

    const int pk0 = partial_signal < 0 ? 1 : 0;
    const int magnitude = difference & 0x7FFF;

    const int yl_integer = state.yl >> 15;
    const int yl_fraction = (state.yl >> 10) & 0x1F;
    // The threshold grows with yl's integer part and stops at 31 << 10 once that part exceeds 9.
    const int threshold = yl_integer > 9 ? 31 << 10 : (32 + yl_fraction) << yl_integer;
    // A transition needs the tone flag and a magnitude above three quarters of the threshold.
    const int transition = state.td != 0 && magnitude > ((threshold + (threshold >> 1)) >> 1);

    int yu = estimate.scale + ((wi - estimate.scale) >> 5);
    // yu is kept within 544 to 5120.
    yu = yu < 544 ? 544 : yu > 5120 ? 5120 : yu;
    state.yu = static_cast<int16_t>(yu);
    // yl adds yu and loses 1/64 of itself each step, a slow average.
    state.yl += yu + ((-state.yl) >> 6);

    int a2p = 0;
    if (transition) {
        // A transition clears every predictor coefficient, so a2p stays 0.
        state.a[0] = state.a[1] = 0;
        for (int16_t& b : state.b) {
            b = 0;
        }
    } else {
        update_pole_predictor(state, pk0, partial_signal, a2p);
        update_zero_predictor(state, code_bits, difference);
    }

    for (int i = 5; i > 0; --i) {
        state.dq[i] = state.dq[i - 1];
    }
    state.dq[0] = to_float_form(magnitude, difference < 0);
    state.sr[1] = state.sr[0];
    // A signal at or below -32768 is stored as a negative zero.
    if (signal <= -32768) {
        state.sr[0] = to_float_form(0, true);
    } else {
        state.sr[0] = to_float_form(std::abs(signal), signal < 0);
    }
    state.pk[1] = state.pk[0];
    state.pk[0] = static_cast<int16_t>(pk0);
    // The tone flag is set when a2 fell below -11776 without a transition.
    state.td = !transition && a2p < -11776;

    // The speed control sees the scale from before this step's adaptation.
    update_speed_control(state, estimate.scale, transition, fi);
    return signal;
}

// Quantiser: the code of a difference signal in the log domain.
unsigned quantize(int difference, int scale, int code_bits)
{
    const RateTables& tables = tables_for(code_bits);
    const int magnitude = std::abs(difference);
    // Magnitude 100 gives exponent 6 and mantissa 200 & 0x7F = 72, so the log is 768 + 72 = 840.
    const int exponent = bit_length(magnitude >> 1);
    const int log_magnitude = (exponent << 7) + (((magnitude << 7) >> exponent) & 0x7F);
    const int normalised = log_magnitude - (scale >> 2);
    int level = 0;
    // The level counts the decision levels at or below the normalised log.
    while (level < tables.decision_level_count && normalised >= tables.decision_levels[level]) {
        ++level;
    }
    const unsigned all_ones = (1u << code_bits) - 1;
    if (difference < 0) {
        // A negative difference mirrors the level from all ones: with 4 bits, level 3 gives 12.
        return all_ones - level;
    }
    // Above 16 kbit/s code 0 is not sent: the smallest positive step goes out as
    // the smallest negative one.
    if (level == 0 && code_bits > kG726MinCodeBits) {
        return all_ones;
    }
    return static_cast<unsigned>(level);
}

} // namespace

void g726_init(HiVoiceG726State& state)
{
    // yl starts so that yl >> 6 equals yu's 544, and 32 in dq and sr is the positive zero of
    // to_float_form.
    state = HiVoiceG726State{};
    state.yl = 34816;
    state.yu = 544;
    for (int16_t& dq : state.dq) {
        dq = 32;
    }
    state.sr[0] = state.sr[1] = 32;
}

int16_t g726_decode(HiVoiceG726State& state, int code_bits, unsigned code)
{
    // Bits above code_bits are dropped.
    code &= (1u << code_bits) - 1;
    // The reconstructed signal can leave the 14 bits of linear PCM under extreme
    // codes; the sample then saturates instead of wrapping to the other sign.
    const int sample = step(state, code_bits, code, estimate(state)) * 4;
    // Signal 9000 gives 36000 and saturates to 32767.
    return static_cast<int16_t>(sample > INT16_MAX ? INT16_MAX : sample < INT16_MIN ? INT16_MIN : sample);
}

unsigned g726_encode(HiVoiceG726State& state, int code_bits, int16_t sample)
{
    const Estimate current = estimate(state);
    // sample >> 2 matches the decoder's * 4. The same estimate goes into step, so nothing is
    // recomputed after quantising.
    const unsigned code = quantize((sample >> 2) - current.signal, current.scale, code_bits);
    step(state, code_bits, code, current);
    return code;
}

} // namespace hi_voice
