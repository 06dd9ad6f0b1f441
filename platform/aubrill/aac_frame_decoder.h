#pragma once
#include <cstdint>

#include "platform/avcodec_audio/avcodec_audio.h"

// ADTS AAC to 16-bit interleaved PCM, whole frames only: each frame's header
// gives its length, so a frame cut off at the end of the input waits for the
// rest in the next call.
class AacFrameDecoder
{
  public:
    bool open();

    // Returns the bytes consumed (whole frames and bytes skipped before a frame
    // start); *output_bytes gets the PCM bytes written, at most out_capacity.
    int32_t decode(const uint8_t* input, int32_t length, uint8_t* out, int32_t out_capacity,
                   int32_t* output_bytes);

  private:
    // PCM bytes written for one frame, at most `capacity`.
    int32_t decode_frame(const uint8_t* frame, int32_t length, uint8_t* out, int32_t capacity);

    AvcodecAudio codec_;
};

// The frame length an ADTS header at `p` gives, or 0 when `p` does not start a header.
int32_t adts_frame_length(const uint8_t* p);
constexpr int32_t kAdtsHeaderBytes = 7;
