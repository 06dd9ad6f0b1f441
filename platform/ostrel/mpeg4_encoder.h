// Ostrel's MPEG-4 encoder over libavcodec's mpeg4 encoder: one picture in,
// one coded picture out, no delay.
#pragma once

#include "engine/media/mpeg4_encoder_records.h"

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace standin {

class Mpeg4Encoder
{
  public:
    bool Open(const engine::Mpeg4EncoderSetup& setup);
    ~Mpeg4Encoder();
    // 0, or -1 for a bad record or a failed encode.
    int Encode(engine::Mpeg4EncoderFrame& frame, engine::Mpeg4EncoderResult* result);

  private:
    AVCodecContext* context_ = nullptr;
    AVFrame* picture_ = nullptr;
    AVPacket* packet_ = nullptr;
    long long pts_ = 0;
};

} // namespace standin
