// Parser of the recorder's TQAV frames: 24-byte header with checksum,
// extensions, content and the "tqav" trailer.
#pragma once

#include "engine/core/parse/stream_parser.h"

namespace engine {

constexpr std::uint32_t kTqavMagic = 0x54514156; // "TQAV"

class TqStdStream : public StreamParser
{
  public:
    // Fixed part of every frame; the extension area follows it, and its length is in header byte
    // 22.
    static constexpr std::uint32_t kHeaderSize = 24;
    // Marker plus a 32-bit little-endian copy of the frame length.
    static constexpr std::uint32_t kTrailerSize = 8;

    explicit TqStdStream(std::uint8_t* buffer) : StreamParser(buffer) {}

    bool CheckSync(std::uint32_t word) const override { return word == kTqavMagic; }
    HeaderResult ParseHeader() override;
    TrailerResult CheckTrailer() override;

  private:
    HeaderResult ParseAudioFrame(TQ_FRAME_INFO& frame);
    HeaderResult ParseKeyFrame(TQ_FRAME_INFO& frame, const std::uint8_t* header);
    void ParseSequencedFrame(TQ_FRAME_INFO& frame, const std::uint8_t* header);
    HeaderResult ParseDataFrame(TQ_FRAME_INFO& frame, const std::uint8_t* header);

    // Frame number of the last key or sequenced frame; 0 until one is seen.
    std::uint32_t last_sequence_ = 0;
    // Taken from each header and read by the type readers of the same frame.
    std::uint32_t extension_length_ = 0;
    // Encode type given to P and B frames: the last key frame's, or 1 before any.
    std::uint32_t key_encode_type_ = 1;
};

} // namespace engine
