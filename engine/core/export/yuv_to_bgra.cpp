/*
 * Converts planar YUV 4:2:0 to B, G, R, 0 pixels with integer lookup tables whose entries are
 * scaled by 8192. A pixel adds the luma term to its chroma terms, shifts right by 13 and clamps
 * the result to 0..255. Each 2 x 2 block of luma shares one chroma pair. After conversion the rows
 * are mirrored so the bottom row comes first.
 */
#include "engine/core/export/yuv_to_bgra.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

constexpr int kShift = 13;

struct ConversionTables
{
    std::array<std::int32_t, 256> y, blueFromU, greenFromU, greenFromV, redFromV;

    ConversionTables()
    {
        for (int i = 0; i < 256; ++i) {
            // Luma 16 with U = V = 128 makes every term 0, which is black. Luma 235 gives 9535 x
            // 219 = 2,088,165, which shifts down to 254.
            y[i] = 9535 * (i - 16);
            blueFromU[i] = 16531 * (i - 128);
            greenFromU[i] = 3203 * (i - 128);
            greenFromV[i] = 6660 * (i - 128);
            redFromV[i] = 13074 * (i - 128);
        }
    }
};

// Built on first use, kept for the life of the library.
const ConversionTables& Tables()
{
    // A function-local static, so the tables are built once, on the first call.
    static const ConversionTables tables;
    return tables;
}

struct ChromaTerms
{
    std::int32_t blue, green, red;
};

ChromaTerms Chroma(const ConversionTables& t, std::uint8_t u, std::uint8_t v)
{
    // Both green terms are added here because PutPixel subtracts their sum from the luma term.
    return {t.blueFromU[u], t.greenFromU[u] + t.greenFromV[v], t.redFromV[v]};
}

std::uint8_t Clamp(std::int32_t value)
{
    // The shift comes before the clamp, so a negative sum ends as 0 and an overflowing one as 255.
    return std::uint8_t(std::clamp(value >> kShift, 0, 255));
}

void PutPixel(std::uint8_t* out, const ConversionTables& t, std::uint8_t luma, const ChromaTerms& c)
{
    const std::int32_t y = t.y[luma];
    out[0] = Clamp(y + c.blue);
    out[1] = Clamp(y - c.green);
    out[2] = Clamp(y + c.red);
    // The fourth byte is always 0, and YuvToBgra drops it.
    out[3] = 0;
}

} // namespace

BgraPixel YuvToBgra(std::uint8_t y, std::uint8_t u, std::uint8_t v)
{
    std::uint8_t out[4];
    PutPixel(out, Tables(), y, Chroma(Tables(), u, v));
    return {out[0], out[1], out[2]};
}

void ConvertYuv420ToBgra(std::uint8_t* destination, std::uint32_t destination_width, const std::uint8_t* y,
                         const std::uint8_t* u, const std::uint8_t* v, std::uint32_t y_stride,
                         std::uint32_t uv_stride, std::uint32_t width, std::uint32_t height)
{
    const ConversionTables& t = Tables();
    const std::size_t pitch = std::size_t(destination_width) * 4;
    // With height 5 only rows 0 to 3 are converted, and row 4 keeps what destination held.
    for (std::uint32_t row = 0; row + 1 < height; row += 2) {
        const std::uint8_t* luma = y + std::size_t(row) * y_stride;
        const std::uint8_t* cu = u + std::size_t(row / 2) * uv_stride;
        const std::uint8_t* cv = v + std::size_t(row / 2) * uv_stride;
        std::uint8_t* out = destination + row * pitch;
        for (std::uint32_t column = 0; column + 1 < width; column += 2) {
            const ChromaTerms c = Chroma(t, cu[column / 2], cv[column / 2]);
            PutPixel(out + column * 4, t, luma[column], c);
            PutPixel(out + column * 4 + 4, t, luma[column + 1], c);
            PutPixel(out + pitch + column * 4, t, luma[y_stride + column], c);
            PutPixel(out + pitch + column * 4 + 4, t, luma[y_stride + column + 1], c);
        }
    }
    // Row i swaps with row height - 1 - i. With odd heights the middle row stays put, and an
    // unconverted last row moves to the top.
    for (std::uint32_t row = 0; row < height / 2; ++row)
        std::swap_ranges(destination + row * pitch, destination + (row + 1) * pitch,
                         destination + std::size_t(height - 1 - row) * pitch);
}

} // namespace engine
