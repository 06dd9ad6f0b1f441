#include "engine/media/ima_adpcm_decoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace media {

ImaAdpcmDecoder::ImaAdpcmDecoder()
{
    if (avcodec_find_decoder_by_name("adpcm_ima_wav") == nullptr) {
        std::fputs("codec not found\n", stdout);
        return;
    }
    // libavcodec refuses to open without a channel count and a code size;
    // these are the ones of the mono 4-bit blocks the recorder writes.
    if (!codec_.open("adpcm_ima_wav", 1, 8000, 4))
        std::fputs("could not open codec\n", stdout);
}

int32_t ImaAdpcmDecoder::decode_block(const uint8_t* block, int32_t length, uint8_t* out)
{
    if (!codec_.send(block, length))
        return -1;
    int32_t written = 0;
    const AVFrame* frame = nullptr;
    int received = 0;
    while ((received = codec_.receive(&frame)) > 0) {
        // libavcodec gives the header's predictor as a first sample; the
        // recorder's blocks carry it only as the starting point.
        const int32_t samples = std::min(frame->nb_samples - 1, 2 * (length - 4));
        if (samples > 0) {
            std::memcpy(out + written, frame->data[0] + 2, samples * 2);
            written += samples * 2;
        }
    }
    return received < 0 ? -1 : written;
}

int32_t ImaAdpcmDecoder::decode(const uint8_t* data, int32_t length, uint8_t* out)
{
    if (!codec_.is_open() || length <= 0)
        return 0;
    int32_t output_bytes = 0;
    while (length > 0) {
        const int32_t block = std::min(length, kBlockBytes);
        const int32_t produced = decode_block(data, block, out + output_bytes);
        if (produced < 0) {
            std::fputs("Error while decoding\n", stdout);
            break;
        }
        output_bytes += produced;
        data += block;
        length -= block;
    }
    return output_bytes;
}

} // namespace media
