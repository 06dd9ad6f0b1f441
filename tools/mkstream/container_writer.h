// Minimal containers the recorder family also wrote: MPEG program streams
// (one PES packet per pack), ASF with new-form video and audio payloads, and
// AVI with MPEG-4 pictures and "01wb" audio chunks.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/mkstream/byte_writer.h"

namespace mkstream {

// Pack header (MPEG-2), an optional system header, one PES packet.
Bytes ProgramPack(std::uint8_t stream_id, const Bytes& payload, bool system_header);

struct AsfPayload
{
    std::uint8_t stream;
    Bytes data;
};

constexpr std::uint8_t kAsfVideoStream = 1;
constexpr std::uint8_t kAsfAudioStream = 2;

// Header object (file properties first, then the video and audio stream
// properties), then the data object header; packets follow it.
Bytes AsfHeader(std::uint32_t packet_size, std::uint8_t video_stream, std::uint8_t audio_stream);
// One data packet; several payloads when more than one is given.
Bytes AsfPacket(std::uint32_t packet_size, const std::vector<AsfPayload>& payloads);

struct AviSpec
{
    std::uint32_t microseconds_per_frame = 40000;
    std::uint32_t width = 352;
    std::uint32_t height = 288;
    std::uint32_t samples_per_second = 8000;
    std::uint16_t block_align = 2;
};

struct AviChunk
{
    bool audio;
    Bytes data;
};

Bytes AviFile(const AviSpec& spec, const std::vector<AviChunk>& chunks);

} // namespace mkstream
