// The SSE2 forms of the scaling passes. Both multiply words in pairs
// (pmaddwd) into 32-bit sums: the largest is 255 x 128 x kScaleWeightOne,
// well inside them, and the shifts and the rounding are the plain forms'.
// Along a line, eight output samples a step; the weights of the usual
// filters, 2 or 4 a sample, are read for four samples at once.
#include "engine/media/scale_passes.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace media {

#ifdef __SSE2__

namespace {

__m128i LoadEightBytes(const uint8_t* bytes)
{
    return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes)), _mm_setzero_si128());
}

// Two weights in every 32-bit lane, the first in the low word.
__m128i WeightPair(int16_t low, int16_t high)
{
    return _mm_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16 |
                                               static_cast<uint16_t>(low)));
}

// Two samples from each of four places, as eight words.
__m128i GatherPairs(const int16_t* const* places)
{
    int32_t pairs[4];
    for (int k = 0; k < 4; ++k)
        std::memcpy(&pairs[k], places[k], sizeof pairs[k]);
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(pairs));
}

__m128i LoadWords(const int16_t* words)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(words));
}

// Four words from a place in the low half, four from another in the high.
__m128i GatherFours(const int16_t* a, const int16_t* b)
{
    return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)),
                              _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b)));
}

// Adds the two 32-bit lanes of each pair: (a0 + a1, a2 + a3, b0 + b1, b2 + b3).
__m128i AddPairs(__m128i a, __m128i b)
{
    const __m128 fa = _mm_castsi128_ps(a);
    const __m128 fb = _mm_castsi128_ps(b);
    return _mm_add_epi32(_mm_castps_si128(_mm_shuffle_ps(fa, fb, _MM_SHUFFLE(2, 0, 2, 0))),
                         _mm_castps_si128(_mm_shuffle_ps(fa, fb, _MM_SHUFFLE(3, 1, 3, 1))));
}

// The weighted sums of four output samples, each from its first sample on.
__m128i SumFour(const int16_t* const* places, const int16_t* weights, int32_t stride)
{
    if (stride == 2)
        return _mm_madd_epi16(GatherPairs(places), LoadWords(weights));
    if (stride == 4) {
        const __m128i front = _mm_madd_epi16(GatherFours(places[0], places[1]), LoadWords(weights));
        const __m128i back = _mm_madd_epi16(GatherFours(places[2], places[3]), LoadWords(weights + 8));
        return AddPairs(front, back);
    }
    __m128i sums[4];
    for (int k = 0; k < 4; ++k) {
        __m128i sum = _mm_setzero_si128();
        for (int32_t t = 0; t < stride; t += 8)
            sum = _mm_add_epi32(
                sum, _mm_madd_epi16(LoadWords(places[k] + t), LoadWords(weights + k * stride + t)));
        sums[k] = sum;
    }
    return AddPairs(AddPairs(sums[0], sums[1]), AddPairs(sums[2], sums[3]));
}

// Four output samples from i on, rounded to bytes in the low four words.
__m128i BlendFour(const int16_t* line, int32_t line_begin, const int32_t* first, const int16_t* weights,
                  int32_t stride, int32_t i)
{
    const int16_t* places[4];
    for (int k = 0; k < 4; ++k)
        places[k] = line + (first[i + k] - line_begin);
    const __m128i sums = SumFour(places, weights + i * stride, stride);
    return _mm_srai_epi32(_mm_add_epi32(sums, _mm_set1_epi32(1 << 20)), 21);
}

// The pairs of lines that BlendLinesSse2 keeps at hand: 64 lines, a picture
// shrunk 64 times down; beyond that the plain pass.
constexpr int32_t kKeptPairs = 32;

// Lines in pairs with their weights in every 32-bit lane; an odd last line
// pairs with itself at weight 0.
struct LinePairs
{
    int32_t count;
    const uint8_t* first[kKeptPairs];
    const uint8_t* second[kKeptPairs];
    __m128i weights[kKeptPairs];
};

void PairLines(const uint8_t* const* lines, const int16_t* weights, int32_t taps, LinePairs& pairs)
{
    pairs.count = (taps + 1) / 2;
    for (int32_t p = 0; p < pairs.count; ++p) {
        const bool paired = 2 * p + 1 < taps;
        pairs.first[p] = lines[2 * p];
        pairs.second[p] = lines[paired ? 2 * p + 1 : 2 * p];
        pairs.weights[p] = WeightPair(weights[2 * p], paired ? weights[2 * p + 1] : int16_t{0});
    }
}

// Eight samples from column x.
void BlendEight(const LinePairs& pairs, int32_t x, int16_t* out)
{
    __m128i low = _mm_set1_epi32(64);
    __m128i high = low;
    for (int32_t p = 0; p < pairs.count; ++p) {
        const __m128i a = LoadEightBytes(pairs.first[p] + x);
        const __m128i b = LoadEightBytes(pairs.second[p] + x);
        low = _mm_add_epi32(low, _mm_madd_epi16(_mm_unpacklo_epi16(a, b), pairs.weights[p]));
        high = _mm_add_epi32(high, _mm_madd_epi16(_mm_unpackhi_epi16(a, b), pairs.weights[p]));
    }
    const __m128i words = _mm_packs_epi32(_mm_srai_epi32(low, 7), _mm_srai_epi32(high, 7));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), words);
}

} // namespace

void BlendLinesSse2(const uint8_t* const* lines, const int16_t* weights, int32_t taps, int32_t count,
                    int16_t* out)
{
    if (count < 8 || taps > 2 * kKeptPairs) {
        BlendLinesPortable(lines, weights, taps, count, out);
        return;
    }
    LinePairs pairs;
    PairLines(lines, weights, taps, pairs);
    for (int32_t x = 0; x + 8 <= count; x += 8)
        BlendEight(pairs, x, out);
    // The remainder as the last eight, overlapping: the same samples give
    // the same words.
    if (count % 8 != 0)
        BlendEight(pairs, count - 8, out);
}

void BlendAlongLineSse2(const int16_t* line, int32_t line_begin, const int32_t* first, const int16_t* weights,
                        int32_t stride, int32_t count, uint8_t* out)
{
    const int32_t blended = count / 8 * 8;
    for (int32_t i = 0; i < blended; i += 8) {
        const __m128i words = _mm_packs_epi32(BlendFour(line, line_begin, first, weights, stride, i),
                                              BlendFour(line, line_begin, first, weights, stride, i + 4));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(words, words));
    }
    BlendAlongLinePortable(line, line_begin, first + blended, weights + blended * stride, stride,
                           count - blended, out + blended);
}

#else

void BlendLinesSse2(const uint8_t* const* lines, const int16_t* weights, int32_t taps, int32_t count,
                    int16_t* out)
{
    BlendLinesPortable(lines, weights, taps, count, out);
}

void BlendAlongLineSse2(const int16_t* line, int32_t line_begin, const int32_t* first, const int16_t* weights,
                        int32_t stride, int32_t count, uint8_t* out)
{
    BlendAlongLinePortable(line, line_begin, first, weights, stride, count, out);
}

#endif

} // namespace media
