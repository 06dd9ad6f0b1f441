/*
 * Weaves one field into a planar 4:2:0 frame: each plane's field lines land on every other frame
 * line, starting from the parity line.
 */
#include "engine/media/field_weave.h"

#include <cstring>

namespace media {
namespace {

void weave_plane(const uint8_t* field, int width, int lines, int parity, uint8_t* frame)
{
    for (int line = 0; line < lines; ++line)
        std::memcpy(frame + static_cast<size_t>(2 * line + parity) * width,
                    field + static_cast<size_t>(line) * width, width);
}

} // namespace

void weave_field(const uint8_t* field, int width, int fieldHeight, int parity, uint8_t* frame)
{
    const size_t fieldLuma = static_cast<size_t>(width) * fieldHeight;
    weave_plane(field, width, fieldHeight, parity, frame);
    weave_plane(field + fieldLuma, width / 2, fieldHeight / 2, parity, frame + 2 * fieldLuma);
    // Frame chroma starts after twice the field's luma: a 720 x 288 field puts U at 414720 and V
    // at 518400, ending at 622080.
    weave_plane(field + fieldLuma * 5 / 4, width / 2, fieldHeight / 2, parity, frame + fieldLuma * 5 / 2);
}

} // namespace media
