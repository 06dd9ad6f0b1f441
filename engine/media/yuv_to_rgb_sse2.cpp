// The SSE2 forms of the 4:2:0 and 4:4:4 to BGR conversions: eight pixels per
// step in 16-bit lanes. The high word of a signed 16 x 16 product is the plain form's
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

// Eight chroma samples as words, less 128 and times 8.
__m128i CentredChroma(__m128i low_bytes)
{
    const __m128i words = _mm_unpacklo_epi8(low_bytes, _mm_setzero_si128());
    return _mm_slli_epi16(_mm_sub_epi16(words, _mm_set1_epi16(128)), 3);
}

// Four chroma samples, each doubled for the two pixels that share it.
__m128i PairedChromaTerms(const uint8_t* samples)
{
    std::int32_t four;
    std::memcpy(&four, samples, sizeof four);
    const __m128i bytes = _mm_cvtsi32_si128(four);
    return CentredChroma(_mm_unpacklo_epi8(bytes, bytes));
}

// Eight chroma samples, one for each pixel.
__m128i OwnChromaTerms(const uint8_t* samples)
{
    return CentredChroma(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(samples)));
}

// Blue, green and red of eight pixels, in the low 8 bytes of each.
struct BgrBytes
{
    __m128i blue, green, red;
};

BgrBytes ConvertGroup(const uint8_t* luma, __m128i u16, __m128i v16)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i y8 =
        _mm_subs_epu8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(luma)), _mm_set1_epi8(16));
    const __m128i y16 = _mm_slli_epi16(_mm_unpacklo_epi8(y8, zero), 3);
    const __m128i base = _mm_mulhi_epi16(y16, _mm_set1_epi16(kLumaScale));
    const __m128i r = _mm_add_epi16(base, _mm_mulhi_epi16(v16, _mm_set1_epi16(kRedFromV)));
    const __m128i g = _mm_add_epi16(_mm_add_epi16(base, _mm_mulhi_epi16(u16, _mm_set1_epi16(kGreenFromU))),
                                    _mm_mulhi_epi16(v16, _mm_set1_epi16(kGreenFromV)));
    const __m128i b = _mm_add_epi16(base, _mm_mulhi_epi16(u16, _mm_set1_epi16(kBlueFromU)));
    return {_mm_packus_epi16(b, zero), _mm_packus_epi16(g, zero), _mm_packus_epi16(r, zero)};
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

// Eight pixels as 24 bytes of blue, green, red.
void StoreBgr24(const BgrBytes& pixels, uint8_t* out)
{
    const __m128i blue_green = _mm_unpacklo_epi8(pixels.blue, pixels.green);
    const __m128i red_zero = _mm_unpacklo_epi8(pixels.red, _mm_setzero_si128());
    const __m128i low = PackFourPixels(_mm_unpacklo_epi16(blue_green, red_zero));
    const __m128i high = PackFourPixels(_mm_unpackhi_epi16(blue_green, red_zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_or_si128(low, _mm_slli_si128(high, 12)));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 16), _mm_srli_si128(high, 4));
}

// Eight pixels as 32 bytes of blue, green, red, 0.
void StoreBgrx32(const BgrBytes& pixels, uint8_t* out)
{
    const __m128i blue_green = _mm_unpacklo_epi8(pixels.blue, pixels.green);
    const __m128i red_zero = _mm_unpacklo_epi8(pixels.red, _mm_setzero_si128());
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(blue_green, red_zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), _mm_unpackhi_epi16(blue_green, red_zero));
}

void ConvertLine(const uint8_t* luma, const uint8_t* cu, const uint8_t* cv, uint8_t* out, int groups)
{
    for (int group = 0; group < groups; ++group, luma += kGroupPixels, cu += 4, cv += 4) {
        StoreBgr24(ConvertGroup(luma, PairedChromaTerms(cu), PairedChromaTerms(cv)), out);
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

namespace {

// Groups of eight pixels through SSE2, the remainder through the plain form;
// pixel x takes chroma sample x >> chroma_shift.
template <int chroma_shift, __m128i (*chroma_terms)(const uint8_t*),
          void (*plain)(const uint8_t*, const uint8_t*, const uint8_t*, uint8_t*, int)>
void ConvertLineToBgrx32(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* dest, int width)
{
    const int converted = width / kGroupPixels * kGroupPixels;
    for (int x = 0; x < converted; x += kGroupPixels) {
        const int c = x >> chroma_shift;
        StoreBgrx32(ConvertGroup(y + x, chroma_terms(u + c), chroma_terms(v + c)), dest + 4 * x);
    }
    const int c = converted >> chroma_shift;
    plain(y + converted, u + c, v + c, dest + 4 * converted, width - converted);
}

} // namespace

void ConvertYuv444ToBgrx32Sse2(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* dest, int width)
{
    ConvertLineToBgrx32<0, OwnChromaTerms, ConvertYuv444ToBgrx32Portable>(y, u, v, dest, width);
}

void ConvertYuv420LineToBgrx32Sse2(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* dest,
                                   int width)
{
    ConvertLineToBgrx32<1, PairedChromaTerms, ConvertYuv420LineToBgrx32Portable>(y, u, v, dest, width);
}

#else

void ConvertYuv420ToBgr24Sse2(const uint8_t* y, const uint8_t* u, const uint8_t* v, int luma_stride,
                              int chroma_stride, uint8_t* dest, int width, int height, int dest_stride)
{
    ConvertYuv420ToBgr24Portable(y, u, v, luma_stride, chroma_stride, dest, width, height, dest_stride);
}

void ConvertYuv444ToBgrx32Sse2(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* dest, int width)
{
    ConvertYuv444ToBgrx32Portable(y, u, v, dest, width);
}

void ConvertYuv420LineToBgrx32Sse2(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* dest,
                                   int width)
{
    ConvertYuv420LineToBgrx32Portable(y, u, v, dest, width);
}

#endif

} // namespace media
