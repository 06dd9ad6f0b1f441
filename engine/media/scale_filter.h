// The weights along one axis of the GDI render's scaling: which source
// samples, and how much of each, make every output sample. An output sample
// smaller than a source sample (the picture enlarged) interpolates linearly
// between the two source samples nearest its centre; one as large or larger
// (the picture shrunk) is the mean of the source it covers, partly covered
// samples weighed by their part. Integer arithmetic throughout, so that every
// build computes the same weights.
#pragma once

#include <cstdint>
#include <vector>

namespace media {

// The weights of an output sample add up to this.
constexpr int32_t kScaleWeightOne = 16384;
// The weights of an output sample are laid out 2 or 4 apart (the usual
// filters: interpolation, the picture at its size or shrunk up to 3 times) or
// in blocks of 8, so that the SSE2 pass reads them whole.
int32_t ScaleWeightStride(int32_t taps);

struct ScaleFilter
{
    // Output sample i reads `taps` source samples from first[i]; its weights
    // start at weights[i * stride], zero past `taps`.
    int32_t taps = 0;
    int32_t stride = 0;
    std::vector<int32_t> first;
    std::vector<int16_t> weights;
    // The source samples that any output sample reads: [read_begin, read_end).
    int32_t read_begin = 0;
    int32_t read_end = 0;
    // Output sample i is source sample read_begin + i, unchanged.
    bool copies = false;
};

// Scales the part [begin / unit, end / unit) of an axis of `samples` samples
// to `outputs` samples. The part is scaled as a picture of its own: where an
// output sample near its edge would read beyond it, it reads the edge sample
// again.
ScaleFilter PlanScaleFilter(int32_t begin, int32_t end, int32_t unit, int32_t outputs, int32_t samples);

// A chroma axis at half the luma resolution for the luma span [begin, end)
// scaled to `outputs` samples. A luma span shown at its own size keeps the
// colour conversion's pairing: each pixel takes the chroma sample of its own
// luma pair, as an unscaled picture is converted.
ScaleFilter PlanChromaFilter(int32_t begin, int32_t end, int32_t outputs, int32_t samples);

} // namespace media
