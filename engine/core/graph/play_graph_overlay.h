// The two glyph rows and the mask rectangle that data frames lay over every
// following picture of a port (luma inverted under glyphs, a filled box).
#pragma once

#include "engine/core/parse/frame_info.h"

#include <cstdint>

namespace engine {

constexpr std::uint32_t kGlyphRowBytes = 2048;

struct GlyphRow
{
    std::uint8_t glyphs[kGlyphRowBytes] = {};
    std::uint32_t count = 0;
    std::uint32_t enabled = 0;
    std::uint32_t x = 0;
    std::uint32_t y = 0;
};

struct MaskRect
{
    std::uint32_t enabled = 0;
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t y_value = 0;
    std::uint8_t u_value = 0;
    std::uint8_t v_value = 0;
};

// Data frames of sub type 1 and 2 set glyph row 1 and 2, sub type 6 the
// mask; the raw parser puts their values into the record's picture fields.
void ApplyOverlayFrame(const TQ_FRAME_INFO& frame, GlyphRow (&rows)[2], MaskRect* mask);

// Planar YUV 4:2:0 picture of width x height in one buffer.
void DrawGlyphRow(const GlyphRow& row, std::uint8_t* picture, std::uint32_t width, std::uint32_t height);
void FillMask(const MaskRect& mask, std::uint8_t* picture, std::uint32_t width, std::uint32_t height);

} // namespace engine
