#include "engine/media/yuv_packers.h"

#include <cstring>

namespace media {
namespace {

// The byte positions of Y0, U, Y1, V inside one packed pixel pair.
struct PairLayout
{
    int y0, u, y1, v;
};

constexpr PairLayout kUyvy{1, 0, 3, 2};
constexpr PairLayout kYuy2{0, 1, 2, 3};

// Chroma line of a surface line. With an odd line count the first line stands
// alone on chroma line 0 and the rest follow in pairs, so the last pair still
// reads a chroma line that exists.
int ChromaLine(int line, int height)
{
    if (height % 2 == 0)
        return line / 2;
    return line == 0 ? 0 : (line - 1) / 2;
}

// A single line has no chroma line (there are height / 2 of them).
bool PackablePairs(int pitch, int width, int height)
{
    return width > 0 && height > 1 && width % 2 == 0 && pitch >= width * 2;
}

void PackPairs(const PairLayout& layout, const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* dest,
               int pitch, int width, int height)
{
    const int chroma_stride = width / 2;
    for (int line = 0; line < height; ++line) {
        const uint8_t* luma = y + line * width;
        const int chroma_offset = ChromaLine(line, height) * chroma_stride;
        uint8_t* out = dest + line * pitch;
        for (int pair = 0; pair < chroma_stride; ++pair, out += 4) {
            out[layout.y0] = luma[pair * 2];
            out[layout.y1] = luma[pair * 2 + 1];
            out[layout.u] = u[chroma_offset + pair];
            out[layout.v] = v[chroma_offset + pair];
        }
    }
}

void CopyPlane(const uint8_t* source, int source_stride, uint8_t* dest, int dest_stride, int width, int lines)
{
    for (int line = 0; line < lines; ++line)
        std::memcpy(dest + line * dest_stride, source + line * source_stride, width);
}

} // namespace

bool PackUYVY(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* dest, int pitch, int width,
              int height)
{
    if (!PackablePairs(pitch, width, height))
        return false;
    PackPairs(kUyvy, y, u, v, dest, pitch, width, height);
    return true;
}

bool PackYUY2(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* dest, int pitch, int width,
              int height)
{
    if (!PackablePairs(pitch, width, height))
        return false;
    PackPairs(kYuy2, y, u, v, dest, pitch, width, height);
    return true;
}

bool PackYV12(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* dest, int pitch, int width,
              int height)
{
    if (width <= 0 || height <= 0 || width % 2 != 0 || pitch < width)
        return false;
    const int chroma_width = width / 2;
    const int chroma_lines = height / 2;
    CopyPlane(y, width, dest, pitch, width, height);
    CopyPlane(v, chroma_width, dest + pitch * height, pitch / 2, chroma_width, chroma_lines);
    CopyPlane(u, chroma_width, dest + pitch * height * 5 / 4, pitch / 2, chroma_width, chroma_lines);
    return true;
}

} // namespace media
