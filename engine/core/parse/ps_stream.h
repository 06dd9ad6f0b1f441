// Parser of MPEG program streams in which each pack carries one PES packet
// of MPEG-4 video or MPEG audio.
#pragma once

#include "engine/core/parse/stream_parser.h"

namespace engine {

class PSStream : public StreamParser
{
  public:
    explicit PSStream(std::uint8_t* buffer) : StreamParser(buffer) {}

    bool CheckSync(std::uint32_t word) const override;
    HeaderResult ParseHeader() override;
    TrailerResult CheckTrailer() override;
};

} // namespace engine
