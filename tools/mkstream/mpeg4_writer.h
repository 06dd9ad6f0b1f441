// The recorder's raw MPEG-4 elementary stream: every picture behind a
// 24-byte user-data block that carries the picture's CRC-32, key frames
// behind their VOS, VO, VOL and group-of-VOP headers, and device audio
// frames between pictures.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/mkstream/byte_writer.h"

namespace mkstream {

struct Mpeg4Picture
{
    bool key = false;
    Bytes data;        // behind the 00 00 01 B6 start code
    Bytes audio_after; // a device audio frame written behind the picture, or none
};

struct Mpeg4Headers
{
    std::uint32_t width = 352;
    std::uint32_t height = 288;
    std::uint32_t hour = 10, minute = 20, second = 30;
};

// VOL of the recorder's variant 4 (size in bytes 9 to 11).
Bytes Mpeg4KeyHeaders(const Mpeg4Headers& headers);
Bytes Mpeg4CrcUserData(std::uint32_t crc);
// units (optional) receives each picture as the parser closes it: from its
// headers or start code to where the next picture's headers or audio begin.
Bytes RawMpeg4Stream(const std::vector<Mpeg4Picture>& pictures, const Mpeg4Headers& headers,
                     std::vector<Bytes>* units = nullptr);

// Key frame, then P-frames, some followed by audio.
std::vector<Mpeg4Picture> SamplePictures(int count, std::size_t picture_size);

} // namespace mkstream
