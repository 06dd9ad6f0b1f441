#pragma once
#include <cstdint>

#include "engine/media/g7231_tables.h"

// Line spectral pairs: inverse quantisation and the per-subframe LPC filters.
namespace media::g7231 {

using LspVector = int16_t[kLpcOrder];
using SubframeFilters = int16_t[kSubframes][kLpcOrder];

// Predictive split VQ decoding against the previous vector; a damaged frame
// uses index 0 in every band with the stronger prediction and wider spacing.
void decode_lsp(const int (&index)[3], const LspVector& previous, bool damaged, LspVector& current);

// LPC coefficients of the four subframes, interpolating from the previous vector
// (weights 3/4, 1/2, 1/4, 0) to the current one.
void interpolate_filters(const LspVector& current, const LspVector& previous, SubframeFilters& filters);

} // namespace media::g7231
