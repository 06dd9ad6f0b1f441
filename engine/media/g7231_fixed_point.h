#pragma once
#include <cstdint>
#include <cstdlib>

// The saturating 16- and 32-bit arithmetic of the G.723.1 decoder.
namespace media::g7231 {

inline int16_t saturate16(int64_t value)
{
    return static_cast<int16_t>(value > INT16_MAX ? INT16_MAX : value < INT16_MIN ? INT16_MIN : value);
}

inline int32_t saturate32(int64_t value)
{
    return static_cast<int32_t>(value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : value);
}

inline int32_t add_saturated(int32_t a, int32_t b)
{
    return saturate32(int64_t{a} + b);
}

// Position of the highest set bit (0 for 0 and 1).
inline int highest_bit(uint32_t value)
{
    int bit = 0;
    while (value >>= 1) {
        ++bit;
    }
    return bit;
}

// Sum of products in 32-bit two's complement, as the decoder's accumulator wraps.
inline int32_t wrapped_dot_product(const int16_t* a, const int16_t* b, int length)
{
    uint32_t sum = 0;
    for (int i = 0; i < length; ++i) {
        sum += static_cast<uint32_t>(a[i] * b[i]);
    }
    return static_cast<int32_t>(sum);
}

// Dot product with the fractional doubling of the Recommendation's multiply-accumulate.
inline int32_t dot_product(const int16_t* a, const int16_t* b, int length)
{
    const int32_t sum = wrapped_dot_product(a, b, length);
    return add_saturated(sum, sum);
}

// Scales a vector so that its largest magnitude uses 12 bits; returns the scale
// (a power of two exponent) that was applied.
inline int scale_vector(int16_t* out, const int16_t* in, int length)
{
    int magnitudes = 0;
    for (int i = 0; i < length; ++i) {
        magnitudes |= std::abs(int{in[i]});
    }
    int bits = 14 - highest_bit(static_cast<uint32_t>(magnitudes));
    if (bits < 0) {
        bits = 0;
    }
    for (int i = 0; i < length; ++i) {
        out[i] = static_cast<int16_t>((in[i] * (1 << bits)) >> 3);
    }
    return bits - 3;
}

inline uint32_t integer_square_root(uint32_t value)
{
    uint32_t root = 0;
    for (uint32_t bit = 1u << 30; bit != 0; bit >>= 2) {
        if (value >= root + bit) {
            value -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
    }
    return root;
}

// sqrt(value / 2), even, as the Recommendation's square root gives it.
inline int16_t half_square_root(uint32_t value)
{
    return static_cast<int16_t>((integer_square_root(value << 1) >> 1) & ~1u);
}

} // namespace media::g7231
