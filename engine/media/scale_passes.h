// The two passes of the GDI render's scaling of a plane, in fixed point: down
// the source lines into one line of words with 7 fraction bits, then along
// that line into bytes. Weights in 1 / kScaleWeightOne (scale_filter.h),
// never negative, so neither pass leaves its range.
#pragma once

#include <cstdint>

namespace media {

// Down the lines: out[x] = (sum over t of weights[t] x lines[t][x] + 64)
// >> 7, x < count.
//
// Along a line: line[k] is the blended source sample line_begin + k.
// out[i] = (sum over t of weights[i x stride + t] x sample first[i] + t,
// + 2^20) >> 21, i < count; reads `stride` words from each first[i].
//
// Each in a plain and an SSE2 form (the plain one again without SSE2), byte
// for byte the same.
void BlendLinesPortable(const uint8_t* const* lines, const int16_t* weights, int32_t taps, int32_t count,
                        int16_t* out);
void BlendLinesSse2(const uint8_t* const* lines, const int16_t* weights, int32_t taps, int32_t count,
                    int16_t* out);
void BlendAlongLinePortable(const int16_t* line, int32_t line_begin, const int32_t* first,
                            const int16_t* weights, int32_t stride, int32_t count, uint8_t* out);
void BlendAlongLineSse2(const int16_t* line, int32_t line_begin, const int32_t* first, const int16_t* weights,
                        int32_t stride, int32_t count, uint8_t* out);

// The forms the render uses.
inline constexpr auto& BlendLines = BlendLinesSse2;
inline constexpr auto& BlendAlongLine = BlendAlongLineSse2;

} // namespace media
