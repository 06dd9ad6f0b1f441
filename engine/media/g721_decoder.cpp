/*
 * Decodes G.721 ADPCM through the hi_voice G.726 decoder with 4-bit codes, two codes per input
 * byte.
 */
#include "engine/media/g721_decoder.h"

#include "platform/hi_voice/g726_codec.h"

namespace media {

constexpr int kG721CodeBits = 4;

void g721_init(G721State& state)
{
    hi_voice::g726_init(state);
}

int16_t g721_decode_code(unsigned code, G721State& state)
{
    return hi_voice::g726_decode(state, kG721CodeBits, code);
}

int32_t g721_decode_frame(G721State& state, const uint8_t* data, int32_t length, int16_t* out)
{
    if (length <= 0) {
        return 0;
    }
    for (int32_t i = 0; i < length; ++i) {
        *out++ = g721_decode_code(data[i] & 0x0F, state);
        *out++ = g721_decode_code(data[i] >> 4, state);
    }
    // Two 16-bit samples per byte: 80 bytes give 160 samples, returned as 320 bytes.
    return 4 * length;
}

} // namespace media
