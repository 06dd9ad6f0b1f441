/*
 * Data frames change the glyph rows and the mask, which the caller keeps and passes in. Those rows
 * and that mask persist and are painted on every later picture by DrawGlyphRow and FillMask. A
 * glyph is 16 by 16 bits stored in 32 bytes, two bytes per pixel row, high byte first. Both
 * painters check the picture's size before writing, using 64-bit sums so a large position cannot
 * wrap past the check.
 */
#include "engine/core/graph/play_graph_overlay.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

constexpr std::uint32_t kGlyphBytes = 32;
constexpr std::uint32_t kGlyphSize = 16;
constexpr std::uint32_t kGlyphRowSubType1 = 1;
constexpr std::uint32_t kGlyphRowSubType2 = 2;
constexpr std::uint32_t kMaskSubType = 6;

// Content of 1 to 2048 bytes with a nonzero decode parameter turns the row on; anything else turns
// it off. Only nContentLength bytes are copied, so glyph bytes beyond them keep their previous
// values.
void ApplyGlyphFrame(const TQ_FRAME_INFO& frame, GlyphRow* row)
{
    if (frame.nContentLength < 1 || frame.nContentLength > kGlyphRowBytes || frame.nDecodeParam == 0) {
        row->enabled = 0;
        return;
    }
    std::memcpy(row->glyphs, frame.pContent, frame.nContentLength);
    row->count = frame.nInterlaceMode;
    row->x = frame.nWidth;
    row->y = frame.nHeight;
    row->enabled = 1;
}

} // namespace

void ApplyOverlayFrame(const TQ_FRAME_INFO& frame, GlyphRow (&rows)[2], MaskRect* mask)
{
    if (frame.nSubType == kGlyphRowSubType1 || frame.nSubType == kGlyphRowSubType2) {
        // Sub type 1 selects rows[0] and sub type 2 selects rows[1].
        ApplyGlyphFrame(frame, &rows[frame.nSubType - 1]);
    } else if (frame.nSubType == kMaskSubType) {
        mask->enabled = frame.nDecodeParam;
        mask->x = frame.nYear;
        mask->y = frame.nMonth;
        mask->width = frame.nWidth;
        mask->height = frame.nHeight;
        // The fill values are the low 8 bits of the record's hour, minute and second fields.
        mask->y_value = static_cast<std::uint8_t>(frame.nHour);
        mask->u_value = static_cast<std::uint8_t>(frame.nMinute);
        mask->v_value = static_cast<std::uint8_t>(frame.nSecond);
    }
}

// A clear bit inverts the luma sample under it; set bits leave the picture.
void DrawGlyphRow(const GlyphRow& row, std::uint8_t* picture, std::uint32_t width, std::uint32_t height)
{
    // The row must fit 16 lines below y. With y = 470 and a height of 480, 470 + 16 > 480, so
    // nothing is drawn.
    if (!row.enabled || std::uint64_t(row.y) + kGlyphSize > height)
        return;
    // At most 2048 / 32 = 64 glyphs fit in the row buffer, whatever count the frame gave.
    const std::uint32_t count = std::min<std::uint32_t>(row.count, kGlyphRowBytes / kGlyphBytes);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t left = std::uint64_t(row.x) + std::uint64_t(kGlyphSize) * i;
        // Bit 0 lands on column left + 16, so a glyph needs 17 columns.
        if (left + kGlyphSize >= width)
            break;
        const std::uint8_t* glyph = row.glyphs + i * kGlyphBytes;
        for (std::uint32_t r = 0; r < kGlyphSize; ++r) {
            // Bytes 0x80 and 0x01 give 0x8001. Bit 0 is clear-free and lands on column left + 16,
            // and bit 15 lands on left + 1. Column left itself is never touched.
            const std::uint32_t bits = (std::uint32_t(glyph[2 * r]) << 8) | glyph[2 * r + 1];
            std::uint8_t* line = picture + std::uint64_t(row.y + r) * width;
            for (std::uint32_t b = 0; b < kGlyphSize; ++b) {
                if ((bits >> b & 1u) == 0) {
                    std::uint8_t& sample = line[left + kGlyphSize - b];
                    sample = static_cast<std::uint8_t>(255 - sample);
                }
            }
        }
    }
}

void FillMask(const MaskRect& mask, std::uint8_t* picture, std::uint32_t width, std::uint32_t height)
{
    // The rectangle is drawn only when it lies fully inside the picture. Otherwise it is skipped,
    // not clipped.
    if (!mask.enabled || std::uint64_t(mask.x) + mask.width > width ||
        std::uint64_t(mask.y) + mask.height > height)
        return;
    const std::uint64_t luma_bytes = std::uint64_t(width) * height;
    for (std::uint32_t line = mask.y; line < mask.y + mask.height; ++line)
        std::memset(picture + std::uint64_t(line) * width + mask.x, mask.y_value, mask.width);
    const std::uint32_t chroma_width = width / 2;
    std::uint8_t* u_plane = picture + luma_bytes;
    std::uint8_t* v_plane = u_plane + luma_bytes / 4;
    // Chroma rows run from y/2 up to but not including (y+height)/2. For y = 3 and height 4 that
    // is rows 1 and 2. An odd x or width is rounded down to whole chroma samples.
    for (std::uint32_t line = mask.y / 2; line < (mask.y + mask.height) / 2; ++line) {
        const std::uint64_t offset = std::uint64_t(line) * chroma_width + mask.x / 2;
        std::memset(u_plane + offset, mask.u_value, mask.width / 2);
        std::memset(v_plane + offset, mask.v_value, mask.width / 2);
    }
}

} // namespace engine
