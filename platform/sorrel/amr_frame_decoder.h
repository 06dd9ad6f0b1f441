#pragma once
#include <cstdint>

#include "platform/avcodec_audio/avcodec_audio.h"

// AMR-NB frames in the storage format to 160 16-bit samples each.
class AmrFrameDecoder
{
  public:
    static constexpr int32_t kSamples = 160;

    bool open();

    // Decodes the frame at `frame`, whose first byte gives its length; a frame
    // that cannot be decoded leaves silence. False when nothing was decoded.
    bool decode(const uint8_t* frame, int16_t* out);

  private:
    AvcodecAudio codec_;
};

// Bytes of the whole frame (table-of-contents byte included) its first byte
// announces, or 0 for the frame types that carry nothing decodable.
int32_t amr_frame_bytes(uint8_t table_of_contents);
