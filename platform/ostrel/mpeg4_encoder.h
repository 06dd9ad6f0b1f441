// Ostrel's MPEG-4 encoder over libavcodec's mpeg4 encoder: one picture in,
// one coded picture out, no delay.
#pragma once

#include "platform/ostrel/ostrel.h"

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace standin {

class Mpeg4Encoder
{
  public:
    bool Open(const Mpeg4EncoderSetup& setup);
    ~Mpeg4Encoder();
    // 0, or -1 for a bad record or a failed encode.
    int Encode(Mpeg4EncoderFrame& frame, Mpeg4EncoderResult* result);

  private:
    AVCodecContext* context_ = nullptr;
    AVFrame* picture_ = nullptr;
    AVPacket* packet_ = nullptr;
    long long pts_ = 0;
};

} // namespace standin
