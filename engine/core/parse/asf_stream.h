// Parser of ASF data packets whose video payloads hold the new stream form
// and whose other payloads are audio. The payloads of the packets are put
// together in an assembly area and given to an inner new-stream parser.
#pragma once

#include <memory>

#include "engine/core/parse/new_stream.h"
#include "engine/core/parse/stream_parser.h"

namespace engine {

class ASFStream : public StreamParser
{
  public:
    static constexpr std::uint32_t kAssemblySize = 1093732;

    ASFStream(std::uint8_t* buffer, std::uint32_t packet_size, std::uint32_t video_stream);

    bool CheckSync(std::uint32_t word) const override;
    HeaderResult ParseHeader() override;
    TrailerResult CheckTrailer() override;
    TQ_FRAME_INFO* GetNextFrame() override;
    TQ_FRAME_INFO* GetNextKeyFrame() override { return nullptr; }

  protected:
    void OnReset(std::uint32_t code) override;

  private:
    void Assemble(const TQ_FRAME_INFO& packet);
    void AppendPayload(std::uint32_t stream, const std::uint8_t* data, std::uint32_t size,
                       std::uint32_t audio_length);
    void Append(const std::uint8_t* data, std::uint32_t size);

    const std::uint32_t packet_size_;
    const std::uint32_t video_stream_;
    std::unique_ptr<std::uint8_t[]> area_;
    std::uint32_t area_fill_ = 0;
    std::unique_ptr<std::uint8_t[]> inner_buffer_;
    std::unique_ptr<NewStream> inner_;
};

} // namespace engine
