/*
 * Splits a stream of ADTS AAC into whole frames by the length in each header, feeds each frame to
 * a libavcodec AAC decoder and turns its float output into 16-bit little-endian interleaved PCM.
 * decode walks the input and calls decode_frame once per frame. open must have succeeded first:
 * send refuses an unopened decoder, and each frame then yields no bytes.
 */
#include "platform/aubrill/aac_frame_decoder.h"

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
}

int32_t adts_frame_length(const uint8_t* p)
{
    // Sync word 0xFFF and layer 0.
    if (p[0] != 0xFF || (p[1] & 0xF6) != 0xF0)
        return 0;
    // The 13-bit frame length spans the low 2 bits of byte 3, all of byte 4 and the top 3 bits of
    // byte 5. For example, bytes 0x01, 0x20, 0x00 give 2048 + 256 = 2304.
    const int32_t length = ((p[3] & 0x03) << 11) | (p[4] << 3) | (p[5] >> 5);
    // A length shorter than the header is refused, so the caller steps one byte on instead of
    // looping on a frame that never advances.
    return length >= kAdtsHeaderBytes ? length : 0;
}

bool AacFrameDecoder::open()
{
    // The ADTS headers carry the layout and rate; these only let the decoder open.
    return codec_.open("aac", 2, 44100, 0);
}

int32_t AacFrameDecoder::decode_frame(const uint8_t* frame, int32_t length, uint8_t* out, int32_t capacity)
{
    if (!codec_.send(frame, length))
        return 0;
    int32_t written = 0;
    const AVFrame* decoded = nullptr;
    // Takes every frame the packet yields; a 0 or -1 from receive ends the loop.
    while (codec_.receive(&decoded) > 0) {
        const int channels = decoded->ch_layout.nb_channels;
        const bool planar = av_sample_fmt_is_planar(static_cast<AVSampleFormat>(decoded->format));
        // Only float output is converted; frames in any other sample format are skipped.
        if (decoded->format != AV_SAMPLE_FMT_FLTP && decoded->format != AV_SAMPLE_FMT_FLT)
            continue;
        for (int i = 0; i < decoded->nb_samples; ++i) {
            for (int channel = 0; channel < channels; ++channel) {
                // Checked before each two-byte sample: once the output is full, the rest of this
                // frame is dropped.
                if (written + 2 > capacity)
                    return written;
                const float* plane =
                    reinterpret_cast<const float*>(decoded->extended_data[planar ? channel : 0]);
                const auto value =
                    static_cast<uint16_t>(float_to_pcm16(planar ? plane[i] : plane[i * channels + channel]));
                // Low byte first, so 0x1234 is stored as 0x34, 0x12.
                out[written++] = static_cast<uint8_t>(value);
                out[written++] = static_cast<uint8_t>(value >> 8);
            }
        }
    }
    return written;
}

int32_t AacFrameDecoder::decode(const uint8_t* input, int32_t length, uint8_t* out, int32_t out_capacity,
                                int32_t* output_bytes)
{
    int32_t at = 0;
    *output_bytes = 0;
    // Needs a whole header's bytes left and room in the output; once the output is full, the
    // frames left are not consumed.
    while (at + kAdtsHeaderBytes <= length && *output_bytes < out_capacity) {
        const int32_t frame_length = adts_frame_length(input + at);
        if (frame_length == 0) {
            ++at; // not a frame start: look further
            continue;
        }
        // A frame cut off by the end stays unconsumed. With 1000 bytes and frames of 400, the
        // third frame at 800 would end at 1200, so 800 is returned.
        if (at + frame_length > length)
            break;
        *output_bytes +=
            decode_frame(input + at, frame_length, out + *output_bytes, out_capacity - *output_bytes);
        at += frame_length;
    }
    return at;
}
