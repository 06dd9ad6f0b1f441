#include "engine/media/scale_filter.h"

#include <algorithm>

namespace media {
namespace {

// The source samples that a scaled span shows, partly shown ones included:
// an output sample reads none outside them.
struct Span
{
    int32_t first, last;
};

// A source sample's part in an output sample, in the caller's units.
struct Share
{
    int32_t sample;
    int64_t amount;
};
using Shares = std::vector<Share>;

int64_t FloorDivide(int64_t value, int64_t divisor)
{
    const int64_t quotient = value / divisor;
    return quotient * divisor > value ? quotient - 1 : quotient;
}

// The samples from the one that holds begin to the one that holds the last
// part before end, inside the axis.
Span ShownSpan(int32_t begin, int32_t end, int32_t unit, int32_t samples)
{
    return {begin / unit, std::min((end + unit - 1) / unit, samples) - 1};
}

void AddShare(Shares& shares, int64_t sample, int64_t amount, const Span& span)
{
    if (amount == 0)
        return;
    const int32_t inside = static_cast<int32_t>(std::clamp<int64_t>(sample, span.first, span.last));
    if (!shares.empty() && shares.back().sample == inside)
        shares.back().amount += amount;
    else
        shares.push_back({inside, amount});
}

// In units of 1 / (unit x outputs) of a source sample, output sample i covers
// begin x outputs + i x length to the next output's start.
void AddCoveredShares(int64_t begin, int64_t length, int64_t unit, int64_t outputs, int64_t i,
                      const Span& span, Shares& shares)
{
    const int64_t cell = unit * outputs;
    const int64_t from = begin * outputs + i * length;
    const int64_t to = from + length;
    for (int64_t sample = from / cell; sample * cell < to; ++sample)
        AddShare(shares, sample, std::min(to, (sample + 1) * cell) - std::max(from, sample * cell), span);
}

// The centre of output sample i less half a sample, in units of
// 1 / (2 x unit x outputs) of a source sample, lies between the two samples
// that it interpolates.
void AddInterpolatedShares(int64_t begin, int64_t length, int64_t unit, int64_t outputs, int64_t i,
                           const Span& span, Shares& shares)
{
    const int64_t cell = 2 * unit * outputs;
    const int64_t position = 2 * begin * outputs + (2 * i + 1) * length - unit * outputs;
    const int64_t sample = FloorDivide(position, cell);
    const int64_t beyond = position - sample * cell;
    AddShare(shares, sample, cell - beyond, span);
    AddShare(shares, sample + 1, beyond, span);
}

// Weights in 1 / kScaleWeightOne, rounded down; what rounding lost goes to
// the largest, so that a plain area keeps its exact value.
void WriteWeights(const Shares& shares, int32_t first, int16_t* weights)
{
    int64_t total = 0;
    for (const Share& share : shares)
        total += share.amount;
    int32_t given = 0;
    size_t largest = 0;
    for (size_t k = 0; k < shares.size(); ++k) {
        const int32_t weight = static_cast<int32_t>(shares[k].amount * kScaleWeightOne / total);
        weights[shares[k].sample - first] = static_cast<int16_t>(weight);
        given += weight;
        if (shares[k].amount > shares[largest].amount)
            largest = k;
    }
    int16_t& kept = weights[shares[largest].sample - first];
    kept = static_cast<int16_t>(kept + kScaleWeightOne - given);
}

ScaleFilter Assemble(const std::vector<Shares>& outputs, const Span& span)
{
    ScaleFilter filter;
    for (const Shares& shares : outputs)
        filter.taps = std::max(filter.taps, shares.back().sample - shares.front().sample + 1);
    filter.stride = ScaleWeightStride(filter.taps);
    filter.first.resize(outputs.size());
    filter.weights.assign(outputs.size() * filter.stride, 0);
    filter.read_begin = span.last;
    for (size_t i = 0; i < outputs.size(); ++i) {
        // Every tap inside the span, the last output's as well.
        const int32_t first = std::min(outputs[i].front().sample, span.last + 1 - filter.taps);
        filter.first[i] = first;
        WriteWeights(outputs[i], first, &filter.weights[i * filter.stride]);
        filter.read_begin = std::min(filter.read_begin, first);
        filter.read_end = std::max(filter.read_end, first + filter.taps);
    }
    filter.copies = filter.taps == 1;
    for (size_t i = 0; i < outputs.size(); ++i)
        filter.copies = filter.copies && filter.first[i] == filter.read_begin + static_cast<int32_t>(i);
    return filter;
}

} // namespace

int32_t ScaleWeightStride(int32_t taps)
{
    if (taps <= 4)
        return taps <= 2 ? 2 : 4;
    return (taps + 7) / 8 * 8;
}

ScaleFilter PlanScaleFilter(int32_t begin, int32_t end, int32_t unit, int32_t outputs, int32_t samples)
{
    const Span span = ShownSpan(begin, end, unit, samples);
    const int64_t length = end - begin;
    const bool shrinking = length >= int64_t{unit} * outputs;
    std::vector<Shares> shares(outputs);
    for (int32_t i = 0; i < outputs; ++i) {
        if (shrinking)
            AddCoveredShares(begin, length, unit, outputs, i, span, shares[i]);
        else
            AddInterpolatedShares(begin, length, unit, outputs, i, span, shares[i]);
    }
    return Assemble(shares, span);
}

ScaleFilter PlanChromaFilter(int32_t begin, int32_t end, int32_t outputs, int32_t samples)
{
    if (outputs != end - begin)
        return PlanScaleFilter(begin, end, 2, outputs, samples);
    const Span span = ShownSpan(begin, end, 2, samples);
    std::vector<Shares> shares(outputs);
    for (int32_t i = 0; i < outputs; ++i)
        AddShare(shares[i], (begin + i) / 2, 1, span);
    return Assemble(shares, span);
}

} // namespace media
