/*
 * Owns one libavcodec decoding context with a packet and a frame that are reused on every call.
 * open allocates them, send copies the caller's bytes into the packet and submits it, and receive
 * pulls decoded frames into the single frame. The destructor frees all three.
 */
#include "platform/avcodec_audio/avcodec_audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
}

AvcodecAudio::~AvcodecAudio()
{
    // The libavcodec free functions accept null, so this also holds for a decoder that never
    // opened or failed to open.
    avcodec_free_context(&context_);
    av_frame_free(&frame_);
    av_packet_free(&packet_);
}

bool AvcodecAudio::open(const char* name, int channels, int sample_rate, int bits_per_coded_sample)
{
    const AVCodec* codec = avcodec_find_decoder_by_name(name);
    if (codec == nullptr)
        return false;
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (context == nullptr)
        return false;
    av_channel_layout_default(&context->ch_layout, channels);
    context->sample_rate = sample_rate;
    context->bits_per_coded_sample = bits_per_coded_sample;
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    // On failure only the context is freed here; the frame and packet stay for the destructor.
    // context_ stays null, so is_open and send report an unopened decoder.
    if (frame_ == nullptr || packet_ == nullptr || avcodec_open2(context, codec, nullptr) < 0) {
        avcodec_free_context(&context);
        return false;
    }
    context_ = context;
    return true;
}

bool AvcodecAudio::send(const uint8_t* data, int32_t length)
{
    if (context_ == nullptr || length <= 0 || av_new_packet(packet_, length) < 0)
        return false;
    // av_new_packet allocated length bytes plus zeroed padding; the copy fills the length part.
    std::memcpy(packet_->data, data, length);
    const int result = avcodec_send_packet(context_, packet_);
    // Unreferenced right after sending, so the packet is empty for the next send.
    av_packet_unref(packet_);
    return result >= 0;
}

int AvcodecAudio::receive(const AVFrame** frame)
{
    // Drops the previous frame's data, which is why a returned frame lasts only until the next
    // call.
    av_frame_unref(frame_);
    const int result = avcodec_receive_frame(context_, frame_);
    if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
        return 0;
    if (result < 0)
        return -1;
    *frame = frame_;
    return 1;
}

int16_t float_to_pcm16(float sample)
{
    // Rounded to nearest, then clamped: 1.0 scales to 32768 and becomes 32767, -1.0 gives -32768,
    // and 0.5 gives 16384.
    const long scaled = std::lrint(sample * 32768.0f);
    return static_cast<int16_t>(std::clamp<long>(scaled, -32768, 32767));
}
