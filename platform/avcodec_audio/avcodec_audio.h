#pragma once
#include <cstdint>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

// One libavcodec audio decoder fed packet by packet. Each packet is copied into
// memory with libavcodec's zeroed padding behind it, since its readers run ahead.
class AvcodecAudio
{
  public:
    AvcodecAudio() = default;
    ~AvcodecAudio();
    AvcodecAudio(const AvcodecAudio&) = delete;
    AvcodecAudio& operator=(const AvcodecAudio&) = delete;

    // Opens the decoder named `name` (libavcodec's name) for mono or more
    // channels; false when libavcodec lacks it or refuses the parameters.
    bool open(const char* name, int channels, int sample_rate, int bits_per_coded_sample);
    bool is_open() const { return context_ != nullptr; }

    bool send(const uint8_t* data, int32_t length);
    // 1 with *frame set (valid until the next call), 0 when no frame is ready, -1 on a decoding error.
    int receive(const AVFrame** frame);

  private:
    AVCodecContext* context_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
};

// A float sample (full scale 1.0) as 16-bit PCM, clamped.
int16_t float_to_pcm16(float sample);
