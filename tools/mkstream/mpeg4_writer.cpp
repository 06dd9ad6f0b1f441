/*
 * Produces the raw MPEG-4 form: each picture is a unit made of optional key headers, a B6 start
 * code and data, preceded by a 24-byte user-data block that holds the CRC-32 of that unit and
 * followed by optional audio. SamplePictures supplies the picture list that RawMpeg4Stream and the
 * container samples consume.
 */
#include "tools/mkstream/mpeg4_writer.h"

#include "tools/mkstream/crc32.h"
#include "tools/mkstream/device_writer.h"

namespace mkstream {

Bytes Mpeg4KeyHeaders(const Mpeg4Headers& h)
{
    Bytes out;
    PutStartCode(out, 0xB0); // visual object sequence
    PutU8(out, 0x08);
    PutStartCode(out, 0x00); // video object
    PutStartCode(out, 0x20); // video object layer, variant 4
    out.insert(out.end(), {0x11, 0x04, 0x11, 0x11, 0x11});
    PutU8(out, h.width / 4);
    // Width is split into width / 4 and its remainder in the top 2 bits, then 0x20, then the high
    // 4 bits of height; 352 × 288 gives 88, 0x21, 0x20.
    PutU8(out, ((h.width % 4) << 6) | 0x20 | ((h.height >> 8) & 0x0F));
    PutU8(out, h.height & 0xFF);
    out.insert(out.end(), {0x11, 0x11, 0x11, 0x11});
    PutStartCode(out, 0xB3); // group of VOP: hours 5 bits, minutes 6, marker, seconds 6
    // With the defaults 10:20:30, the three bytes are 0x52, 0x97 and 0xA0.
    PutU8(out, (h.hour << 3) | (h.minute >> 3));
    PutU8(out, ((h.minute & 7) << 5) | 0x10 | (h.second >> 2));
    PutU8(out, ((h.second & 3) << 6) | 0x20);
    return out;
}

Bytes Mpeg4CrcUserData(std::uint32_t crc)
{
    Bytes out;
    PutStartCode(out, 0xB2);
    out.insert(out.end(), {'C', 'R', 'C'});
    PutLe32(out, crc);
    // Start code 4, "CRC" 3 and value 4 make 11 bytes; 0x55 fills the rest up to 24.
    while (out.size() < 24)
        PutU8(out, 0x55);
    return out;
}

Bytes RawMpeg4Stream(const std::vector<Mpeg4Picture>& pictures, const Mpeg4Headers& headers,
                     std::vector<Bytes>* units)
{
    Bytes out;
    for (const Mpeg4Picture& picture : pictures) {
        Bytes unit = picture.key ? Mpeg4KeyHeaders(headers) : Bytes();
        PutStartCode(unit, 0xB6);
        PutBytes(unit, picture.data);
        // The CRC covers the whole unit, including key headers, but not the user-data block itself
        // or the following audio.
        PutBytes(out, Mpeg4CrcUserData(Crc32(unit.data(), unit.size())));
        PutBytes(out, unit);
        PutBytes(out, picture.audio_after);
        if (units)
            units->push_back(unit);
    }
    return out;
}

std::vector<Mpeg4Picture> SamplePictures(int count, std::size_t picture_size)
{
    std::vector<Mpeg4Picture> pictures;
    for (int i = 0; i < count; ++i) {
        Mpeg4Picture picture;
        // Keys fall on pictures 0, 10, …; audio follows pictures 3, 7, 11; sizes cycle through
        // picture_size + 0, 13, 26, 39, 52.
        picture.key = i % 10 == 0;
        picture.data = Payload(picture_size + std::size_t(i % 5) * 13, std::uint8_t(i));
        if (i % 4 == 3)
            picture.audio_after = NewAudioFrame(14, 2, Payload(320, std::uint8_t(i + 7)));
        pictures.push_back(picture);
    }
    return pictures;
}

} // namespace mkstream
