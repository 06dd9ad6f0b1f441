#pragma once
#include <cstdint>

#include "platform/avcodec_audio/avcodec_audio.h"

// Mono IMA ADPCM in WAV blocks over libavcodec's "adpcm_ima_wav": a 4-byte
// header (predictor, step index, reserved) and 4-bit codes, low nibble first.
namespace media {

class ImaAdpcmDecoder
{
  public:
    static constexpr int32_t kBlockBytes = 1024;

    // Prints "codec not found\n" or "could not open codec\n" when libavcodec
    // cannot provide the decoder; decode then gives 0.
    ImaAdpcmDecoder();
    ImaAdpcmDecoder(const ImaAdpcmDecoder&) = delete;
    ImaAdpcmDecoder& operator=(const ImaAdpcmDecoder&) = delete;

    bool is_open() const { return codec_.is_open(); }

    // Decodes `data` block by block (1024 bytes, the last one shorter) into
    // 2 x (block bytes - 4) samples each; returns the output byte count.
    int32_t decode(const uint8_t* data, int32_t length, uint8_t* out);

  private:
    // One block; the PCM bytes written, or -1 on a decoding error.
    int32_t decode_block(const uint8_t* block, int32_t length, uint8_t* out);

    AvcodecAudio codec_;
};

} // namespace media
