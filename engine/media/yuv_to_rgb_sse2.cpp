// The SSE2 form of the 4:2:0 to BGR conversion: eight pixels per step in
// 16-bit lanes. The high word of a signed 16 x 16 product is the plain form's
// floor(8 x value x coefficient / 65536), and packing with unsigned
// saturation is its clamp, so both forms write the same bytes.
#include "engine/media/yuv_to_rgb.h"

#include "engine/media/yuv_to_rgb_terms.h"

#include <cstdlib>
#include <cstring>

// Every x86 build has SSE2: x86-64 always, i686 by its compiler flags.
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace media {

#ifdef __SSE2__

namespace {

// Four chroma samples, each doubled for the two pixels that share it, less
// 128 and times 8.
__m128i ChromaTerms(const uint8_t* samples)
{
    std::int32_t four;
    std::memcpy(&four, samples, sizeof four);
    const __m128i bytes = _mm_cvtsi32_si128(four);
    const __m128i doubled = _mm_unpacklo_epi8(bytes, bytes);
    const __m128i words = _mm_unpacklo_epi8(doubled, _mm_setzero_si128());
    return _mm_slli_epi16(_mm_sub_epi16(words, _mm_set1_epi16(128)), 3);
}

// Four pixels as blue, green, red, 0 words to their 12 bytes, in the low
// bytes of the result: each 64-bit lane drops the zero byte of its first
// pixel, then the second lane closes up to the first.
__m128i PackFourPixels(__m128i pixels)
{
    const __m128i first = _mm_set_epi32(0, 0x00FFFFFF, 0, 0x00FFFFFF);
    const __m128i second = _mm_set_epi32(0x0000FFFF, 0xFF000000, 0x0000FFFF, 0xFF000000);
    const __m128i lanes =
        _mm_or_si128(_mm_and_si128(pixels, first), _mm_and_si128(_mm_srli_epi64(pixels, 8), second));
    const __m128i low_lane = _mm_move_epi64(lanes);
    return _mm_or_si128(low_lane, _mm_slli_si128(_mm_srli_si128(lanes, 8), 6));
}

// Eight pixels from their blue, green and red bytes (the low 8 of each) as
// 24 bytes of blue, green, red.
void StoreBgr24(__m128i blue, __m128i green, __m128i red, uint8_t* out)
{
    const __m128i blue_green = _mm_unpacklo_epi8(blue, green);
    const __m128i red_zero = _mm_unpacklo_epi8(red, _mm_setzero_si128());
    const __m128i low = PackFourPixels(_mm_unpacklo_epi16(blue_green, red_zero));
    const __m128i high = PackFourPixels(_mm_unpackhi_epi16(blue_green, red_zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_or_si128(low, _mm_slli_si128(high, 12)));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 16), _mm_srli_si128(high, 4));
}

void ConvertLine(const uint8_t* luma, const uint8_t* cu, const uint8_t* cv, uint8_t* out, int groups)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i sixteen = _mm_set1_epi8(16);
    for (int group = 0; group < groups; ++group, luma += kGroupPixels, cu += 4, cv += 4) {
        const __m128i y8 = _mm_subs_epu8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(luma)), sixteen);
        const __m128i y16 = _mm_slli_epi16(_mm_unpacklo_epi8(y8, zero), 3);
        const __m128i base = _mm_mulhi_epi16(y16, _mm_set1_epi16(kLumaScale));
        const __m128i u16 = ChromaTerms(cu);
        const __m128i v16 = ChromaTerms(cv);
        const __m128i r = _mm_add_epi16(base, _mm_mulhi_epi16(v16, _mm_set1_epi16(kRedFromV)));
        const __m128i g =
            _mm_add_epi16(_mm_add_epi16(base, _mm_mulhi_epi16(u16, _mm_set1_epi16(kGreenFromU))),
                          _mm_mulhi_epi16(v16, _mm_set1_epi16(kGreenFromV)));
        const __m128i b = _mm_add_epi16(base, _mm_mulhi_epi16(u16, _mm_set1_epi16(kBlueFromU)));
        StoreBgr24(_mm_packus_epi16(b, zero), _mm_packus_epi16(g, zero), _mm_packus_epi16(r, zero), out);
        out += 3 * kGroupPixels;
    }
}

} // namespace

void ConvertYuv420ToBgr24Sse2(const uint8_t* y, const uint8_t* u, const uint8_t* v, int luma_stride,
                              int chroma_stride, uint8_t* dest, int width, int height, int dest_stride)
{
    const bool bottom_up = height < 0;
    const int lines = std::abs(height);
    const int groups = width / kGroupPixels;
    for (int out_line = 0; out_line < lines; ++out_line) {
        const int source_line = bottom_up ? lines - 1 - out_line : out_line;
        ConvertLine(y + source_line * luma_stride, u + source_line / 2 * chroma_stride,
                    v + source_line / 2 * chroma_stride, dest + out_line * dest_stride, groups);
    }
}

#else

void ConvertYuv420ToBgr24Sse2(const uint8_t* y, const uint8_t* u, const uint8_t* v, int luma_stride,
                              int chroma_stride, uint8_t* dest, int width, int height, int dest_stride)
{
    ConvertYuv420ToBgr24Portable(y, u, v, luma_stride, chroma_stride, dest, width, height, dest_stride);
}

#endif

} // namespace media
