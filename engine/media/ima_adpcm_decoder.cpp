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
    const AVCodec* codec = avcodec_find_decoder_by_name("adpcm_ima_wav");
    if (codec == nullptr) {
        std::fputs("codec not found\n", stdout);
        return;
    }
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (context != nullptr) {
        // libavcodec refuses to open without a channel layout and a code size;
        // these are the ones of the mono 4-bit blocks the recorder writes.
        av_channel_layout_default(&context->ch_layout, 1);
        context->bits_per_coded_sample = 4;
        context->sample_rate = 8000;
    }
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    if (context == nullptr || frame_ == nullptr || packet_ == nullptr ||
        avcodec_open2(context, codec, nullptr) < 0) {
        std::fputs("could not open codec\n", stdout);
        avcodec_free_context(&context);
        return;
    }
    context_ = context;
}

ImaAdpcmDecoder::~ImaAdpcmDecoder()
{
    avcodec_free_context(&context_);
    av_frame_free(&frame_);
    av_packet_free(&packet_);
}

int32_t ImaAdpcmDecoder::decode_block(const uint8_t* block, int32_t length, uint8_t* out)
{
    // libavcodec reads in whole padded words; the block is copied behind zeroed padding.
    if (av_new_packet(packet_, length) < 0)
        return -1;
    std::memcpy(packet_->data, block, length);
    int result = avcodec_send_packet(context_, packet_);
    av_packet_unref(packet_);
    int32_t written = 0;
    while (result >= 0) {
        result = avcodec_receive_frame(context_, frame_);
        if (result < 0)
            break;
        // libavcodec gives the header's predictor as a first sample; the
        // recorder's blocks carry it only as the starting point.
        const int32_t samples = std::max(frame_->nb_samples - 1, 0);
        const int32_t bytes = std::min(samples, 2 * (length - 4)) * 2;
        std::memcpy(out + written, frame_->data[0] + 2, bytes);
        written += bytes;
        av_frame_unref(frame_);
    }
    return (result == AVERROR(EAGAIN) || result == AVERROR_EOF) ? written : -1;
}

int32_t ImaAdpcmDecoder::decode(const uint8_t* data, int32_t length, uint8_t* out)
{
    if (context_ == nullptr || length <= 0)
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
