// TQAV frames, the TQII side index and the "TQITS" trailer, written from
// the recorder's format tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/mkstream/byte_writer.h"

namespace mkstream {

enum TqavType : std::uint8_t {
    kTqavFiller = 0x00,
    kTqavAudio = 0xF0,
    kTqavData = 0xF1,
    kTqavKeyType3 = 0xFB,
    kTqavP = 0xFC,
    kTqavKey = 0xFD,
    kTqavB = 0xFE,
};

struct TqavFrameSpec
{
    std::uint8_t type = kTqavKey;
    std::uint8_t data_kind = 0;
    std::uint32_t sequence = 0;
    std::uint32_t packed_time = 0;
    Bytes extensions;
    Bytes content;
};

// Header with its checksum, extensions, content and the "tqav" trailer.
Bytes TqavFrame(const TqavFrameSpec& spec);

// A data frame (type 0xF1) of the given kind: 6 a tagged block, 10 GPS, 11 traffic.
Bytes TqavDataFrame(std::uint8_t data_kind, std::uint32_t packed_time, const Bytes& content);

// Extension items.
Bytes TqavPictureItem(std::uint8_t interlace, std::uint32_t width, std::uint32_t height);      // 0x80
Bytes TqavCodecItem(std::uint8_t codec, std::uint8_t frame_rate);                              // 0x81
Bytes TqavLargePictureItem(std::uint8_t interlace, std::uint32_t width, std::uint32_t height); // 0x82
Bytes TqavAudioItem(std::uint8_t channels, std::uint8_t encode_type, std::uint8_t rate_code);  // 0x83
Bytes TqavCheckValueItem(std::uint32_t value, std::uint8_t method);                            // 0x88

enum CheckMethod : std::uint8_t {
    kCheckWordSum = 0,
    kCheckCrc32 = 2,
};

// Content of a data frame of kind 6: tag, CRC-32 of the data, length, data.
Bytes TqavDataBlock(const std::string& tag, const Bytes& data);

struct TqiiKeyFrame
{
    std::uint32_t offset;
    std::uint32_t length;
    std::uint32_t packed_time;
};

// Side index with a list of video key frames right behind its 64-byte header.
Bytes TqiiIndex(const std::vector<TqiiKeyFrame>& key_frames);

// The 28-byte trailer that limits the playable data to data_length bytes.
Bytes TqitsTrailer(std::uint32_t data_length);

// A recording of key, P, audio, GPS and text frames; key_frames (if given)
// receives the index records of its key frames.
Bytes TqavSampleStream(int groups, std::vector<TqiiKeyFrame>* key_frames = nullptr);

} // namespace mkstream
