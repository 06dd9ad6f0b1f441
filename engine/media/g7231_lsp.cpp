/*
 * Turns quantised LSP indices into four per-subframe LPC filters. decode_lsp adds three codebook
 * band rows to the long-term mean plus a scaled share of the previous vector's deviation from it.
 * It then pushes neighbours apart until their spacing holds, or falls back to the previous vector.
 * interpolate_filters blends the previous and current vectors per subframe and converts each blend
 * in place with lsp_to_lpc, which reads the cosine table and expands sum and difference
 * polynomials.
 */
#include "engine/media/g7231_lsp.h"

#include <algorithm>
#include <cstring>

#include "engine/media/g7231_fixed_point.h"

namespace media::g7231 {
namespace {

constexpr int kLowestLsp = 0x180;
constexpr int kHighestLsp = 0x7E00;

// Two halves of (a * b) / 2^15 for a 32-bit a, as the Recommendation splits it.
int32_t multiply_long_by_short(int32_t a, int16_t b)
{
    // Example: a = 98304 and b = 16384 give 1*16384*2 + ((32768*16384)>>15) = 49152, which equals
    // a*b/2^15.
    return static_cast<int32_t>((int64_t{a >> 16} * b * 2) + ((int64_t{a & 0xFFFF} * b) >> 15));
}

bool spacing_holds(const LspVector& lsp, int min_distance)
{
    for (int j = 1; j < kLpcOrder; ++j) {
        // Allows a shortfall of 4. With spacing 256, lsp[j-1] = 1000 fails against 1250 (2 > 0)
        // and passes against 1252.
        if (lsp[j - 1] + min_distance - lsp[j] - 4 > 0) {
            return false;
        }
    }
    return true;
}

// LSP (Q15 of the normalised frequency) to LPC coefficients, in place.
void lsp_to_lpc(int16_t* lpc)
{
    for (int j = 0; j < kLpcOrder; ++j) {
        // The top 9 bits select the table entry, and the low 7 bits interpolate linearly towards
        // the next entry.
        const int index = (lpc[j] >> 7) & 0x1FF;
        const int offset = lpc[j] & 0x7F;
        const int32_t base = kCosine[index] * (1 << 16);
        const int32_t slope = (kCosine[index + 1] - kCosine[index]) * (((offset << 8) + 0x80) << 1);
        lpc[j] =
            static_cast<int16_t>(-(add_saturated(1 << 15, add_saturated(base + slope, base + slope)) >> 16));
    }

    // Sum (f1) and difference (f2) polynomials, Q28 halved at every step to Q25.
    int32_t f1[kLpcOrder / 2 + 1];
    int32_t f2[kLpcOrder / 2 + 1];
    f1[0] = 1 << 28;
    f1[1] = (lpc[0] + lpc[2]) * (1 << 14);
    f1[2] = lpc[0] * lpc[2] + (2 << 28);
    f2[0] = 1 << 28;
    f2[1] = (lpc[1] + lpc[3]) * (1 << 14);
    f2[2] = lpc[1] * lpc[3] + (2 << 28);
    for (int i = 2; i < kLpcOrder / 2; ++i) {
        f1[i + 1] = saturate32(int64_t{f1[i - 1]} + multiply_long_by_short(f1[i], lpc[2 * i]));
        f2[i + 1] = saturate32(int64_t{f2[i - 1]} + multiply_long_by_short(f2[i], lpc[2 * i + 1]));
        for (int j = i; j >= 2; --j) {
            f1[j] = multiply_long_by_short(f1[j - 1], lpc[2 * i]) + (f1[j] >> 1) + (f1[j - 2] >> 1);
            f2[j] = multiply_long_by_short(f2[j - 1], lpc[2 * i + 1]) + (f2[j] >> 1) + (f2[j - 2] >> 1);
        }
        f1[0] >>= 1;
        f2[0] >>= 1;
        f1[1] = ((lpc[2 * i] * 65536 >> i) + f1[1]) >> 1;
        f2[1] = ((lpc[2 * i + 1] * 65536 >> i) + f2[1]) >> 1;
    }
    for (int i = 0; i < kLpcOrder / 2; ++i) {
        const int64_t sum = int64_t{f1[i + 1]} + f1[i];
        const int64_t difference = int64_t{f2[i + 1]} - f2[i];
        lpc[i] = static_cast<int16_t>(saturate32((sum + difference) * 8 + (1 << 15)) >> 16);
        lpc[kLpcOrder - i - 1] = static_cast<int16_t>(saturate32((sum - difference) * 8 + (1 << 15)) >> 16);
    }
}

} // namespace

void decode_lsp(const int (&index)[3], const LspVector& previous, bool damaged, LspVector& current)
{
    const int min_distance = damaged ? 0x200 : 0x100;
    // Q15 prediction factors: 0.375 normally, about 0.72 for a damaged frame.
    const int prediction = damaged ? 23552 : 12288;
    const int band0 = damaged ? 0 : index[0];
    const int band1 = damaged ? 0 : index[1];
    const int band2 = damaged ? 0 : index[2];
    std::memcpy(&current[0], kLspBand0[band0], sizeof kLspBand0[0]);
    std::memcpy(&current[3], kLspBand1[band1], sizeof kLspBand1[0]);
    std::memcpy(&current[6], kLspBand2[band2], sizeof kLspBand2[0]);
    for (int i = 0; i < kLpcOrder; ++i) {
        // Example: previous 5000, mean 4000 and factor 12288 add (1000*12288 + 16384)>>15 = 375.
        const int predicted = ((previous[i] - kLspDc[i]) * prediction + (1 << 14)) >> 15;
        current[i] = static_cast<int16_t>(current[i] + kLspDc[i] + predicted);
    }

    // Push too-close neighbours apart, at most ten times; keep the previous
    // vector when that does not make the filter stable.
    bool stable = false;
    for (int pass = 0; pass < kLpcOrder && !stable; ++pass) {
        current[0] = static_cast<int16_t>(std::max<int>(current[0], kLowestLsp));
        current[kLpcOrder - 1] = static_cast<int16_t>(std::min<int>(current[kLpcOrder - 1], kHighestLsp));
        for (int j = 1; j < kLpcOrder; ++j) {
            int overlap = min_distance + current[j - 1] - current[j];
            if (overlap > 0) {
                // Each neighbour moves by half the overlap: 1000 and 1100 with spacing 256 become
                // 922 and 1178. An odd overlap leaves the gap one short, which spacing_holds
                // tolerates.
                overlap >>= 1;
                current[j - 1] = static_cast<int16_t>(current[j - 1] - overlap);
                current[j] = static_cast<int16_t>(current[j] + overlap);
            }
        }
        stable = spacing_holds(current, min_distance);
    }
    if (!stable) {
        std::memcpy(current, previous, sizeof(LspVector));
    }
}

void interpolate_filters(const LspVector& current, const LspVector& previous, SubframeFilters& filters)
{
    // Q14 weights of 1/4, 1/2, 3/4 and 1, so subframe 3 uses the current vector alone.
    const int current_weight[kSubframes] = {4096, 8192, 12288, 16384};
    for (int s = 0; s < kSubframes; ++s) {
        for (int i = 0; i < kLpcOrder; ++i) {
            // Example for subframe 0, current 2000 and previous 1000: (8192000 + 12288000 +
            // 8192)>>14 = 1250.
            const int mixed =
                (current[i] * current_weight[s] + previous[i] * (16384 - current_weight[s]) + (1 << 13)) >>
                14;
            filters[s][i] = saturate16(mixed);
        }
        lsp_to_lpc(filters[s]);
    }
}

} // namespace media::g7231
