#pragma once
#include <cstdint>

#include <mad.h>

// MPEG audio layers I to III over libmad. Bytes after the last whole frame of
// one input are decoded in front of the next input.
namespace media {

class MpegAudioDecoder
{
  public:
    static constexpr int32_t kInputBytes = 8192;
    static constexpr int32_t kOutputBytes = 9216;
    // Decoding stops while this many undecoded bytes are left: they cannot hold a frame yet.
    static constexpr int32_t kMinimumFrameBytes = 576;

    MpegAudioDecoder();
    ~MpegAudioDecoder();
    MpegAudioDecoder(const MpegAudioDecoder&) = delete;
    MpegAudioDecoder& operator=(const MpegAudioDecoder&) = delete;

    // Decodes the frames of the remainder plus `data`; returns the PCM bytes at
    // *pcm (16-bit little-endian, channels interleaved), 0 when libmad reported
    // an error (the frames of this call are then not delivered).
    int32_t decode(const uint8_t* data, int32_t length, const uint8_t** pcm);

  private:
    // Synthesises the decoded frame and appends its samples; false (nothing done) when they do not fit.
    bool append_samples(int32_t& output_bytes);

    mad_stream stream_;
    mad_frame frame_;
    mad_synth synth_;
    uint8_t input_[kInputBytes];
    uint8_t output_[kOutputBytes];
    int32_t remainder_ = 0;
    int32_t previous_length_ = 0;
};

// libmad's fixed point (28 fraction bits) rounded and clamped to 16 bits.
int16_t mad_sample_to_pcm16(mad_fixed_t sample);

} // namespace media
