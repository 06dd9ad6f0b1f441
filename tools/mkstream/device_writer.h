// The recorder's two start-code stream forms: the new stream form and the
// 00 00 01 F2 packet form of 1,040-byte packets.
#pragma once

#include <cstdint>

#include "tools/mkstream/byte_writer.h"

namespace mkstream {

struct NewKeyFrameSpec
{
    std::uint8_t type = 0xFD; // 0xFD, 0xFB or 0xFE
    std::uint8_t decode_param = 0;
    std::uint8_t frame_rate = 25;
    std::uint8_t interlace = 2;
    std::uint32_t width = 704;
    std::uint32_t height = 576;
    std::uint32_t packed_time = 0;
};

Bytes NewKeyFrame(const NewKeyFrameSpec& spec, const Bytes& content);
Bytes NewPFrame(std::uint8_t type, const Bytes& content); // 0xFC or 0xFA
// Also the device audio frame between the pictures of a raw MPEG-4 stream.
Bytes NewAudioFrame(std::uint8_t encode_type, std::uint8_t rate_code, const Bytes& content);
// Kind 8 carries a 32-bit length; any other kind four bytes of content.
Bytes NewInformationFrame(std::uint8_t kind, const Bytes& content);

// A new-form recording: key frames, P-frames, audio and information frames.
Bytes NewSampleStream(int groups);

struct PacketStreamSpec
{
    std::uint8_t frame_rate = 25;
    std::uint32_t width = 352;
    std::uint32_t height = 288;
    std::uint32_t seconds_since_1970 = 0;
    std::uint32_t first_number = 1;
};

Bytes PacketHeader(const PacketStreamSpec& spec, std::uint32_t number);
// 00 00 01 F0 audio of the packet form: 16-byte header.
Bytes PacketAudioFrame(std::uint8_t encode_type, std::uint8_t rate_code, const Bytes& content);
// The elementary stream cut into numbered packets of 1,024 bytes (the last
// one padded), with an audio frame after every `audio_every` packets.
Bytes PacketStream(const Bytes& elementary, const PacketStreamSpec& spec, int audio_every = 0);

} // namespace mkstream
