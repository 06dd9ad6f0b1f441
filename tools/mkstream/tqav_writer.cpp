/*
 * Serialises TQAV frames, their extension items and data blocks, and the TQII index and TQITS
 * trailer that describe a TQAV stream. TqavFrame wraps the header, items and content between a
 * 24-byte header and an 8-byte trailer that repeats the length. TqavSampleStream builds a grouped
 * recording and can report each key frame's offset, length and time for TqiiIndex; TqitsTrailer is
 * appended after a finished stream using its byte length.
 */
#include "tools/mkstream/tqav_writer.h"

#include "tools/mkstream/crc32.h"

namespace mkstream {

Bytes TqavFrame(const TqavFrameSpec& spec)
{
    // A 24-byte header plus extensions and content plus the 8-byte "tqav" trailer; a P-frame with
    // 600 content bytes gives 632.
    const std::uint32_t length = std::uint32_t(24 + spec.extensions.size() + spec.content.size() + 8);
    Bytes out;
    PutText(out, "TQAV");
    PutU8(out, spec.type);
    PutU8(out, spec.data_kind);
    PutLe16(out, 0);
    PutLe32(out, spec.sequence);
    PutLe32(out, length);
    PutLe32(out, spec.packed_time);
    PutLe16(out, 0);
    // This field holds the byte count of the extensions and keeps only the low 8 bits, so
    // extensions must stay under 256 bytes.
    PutU8(out, std::uint32_t(spec.extensions.size()));
    // The checksum is the low byte of the sum of the 23 header bytes before it, so every header
    // field must be written before this loop runs.
    std::uint32_t sum = 0;
    for (std::uint8_t byte : out)
        sum += byte;
    PutU8(out, sum & 0xFF);
    PutBytes(out, spec.extensions);
    PutBytes(out, spec.content);
    PutText(out, "tqav");
    PutLe32(out, length);
    return out;
}

Bytes TqavDataFrame(std::uint8_t data_kind, std::uint32_t packed_time, const Bytes& content)
{
    TqavFrameSpec spec;
    spec.type = kTqavData;
    spec.data_kind = data_kind;
    spec.packed_time = packed_time;
    spec.content = content;
    return TqavFrame(spec);
}

Bytes TqavPictureItem(std::uint8_t interlace, std::uint32_t width, std::uint32_t height)
{
    return {0x80, interlace, std::uint8_t(width / 8), std::uint8_t(height / 8)};
}

Bytes TqavCodecItem(std::uint8_t codec, std::uint8_t frame_rate)
{
    return {0x81, 0, codec, frame_rate};
}

Bytes TqavLargePictureItem(std::uint8_t interlace, std::uint32_t width, std::uint32_t height)
{
    Bytes out{0x82, interlace, 0, 0};
    PutLe16(out, width);
    PutLe16(out, height);
    return out;
}

Bytes TqavAudioItem(std::uint8_t channels, std::uint8_t encode_type, std::uint8_t rate_code)
{
    return {0x83, channels, encode_type, rate_code};
}

Bytes TqavCheckValueItem(std::uint32_t value, std::uint8_t method)
{
    // The check-value item is 8 bytes: tag, 32-bit value, two zero bytes, and the method.
    Bytes out{0x88};
    PutLe32(out, value);
    PutLe16(out, 0);
    PutU8(out, method);
    return out;
}

// A 12-byte block header (tag, CRC-32 of the data, length) precedes the data; the tag must be
// exactly 4 characters to keep that layout.
Bytes TqavDataBlock(const std::string& tag, const Bytes& data)
{
    Bytes out;
    PutText(out, tag);
    PutLe32(out, Crc32(data.data(), data.size()));
    PutLe32(out, std::uint32_t(data.size()));
    PutBytes(out, data);
    return out;
}

Bytes TqiiIndex(const std::vector<TqiiKeyFrame>& key_frames)
{
    constexpr std::uint32_t kHeaderSize = 64;
    constexpr std::uint32_t kRecordSize = 84;
    // Four key frames give a 336-byte list and a total length of 400.
    const std::uint32_t list_length = std::uint32_t(key_frames.size()) * kRecordSize;
    Bytes out;
    PutText(out, "TQII");
    PutLe32(out, kHeaderSize + list_length);
    PutLe32(out, 0);
    PutLe32(out, 1); // video key frames
    // With no key frames the list offset is 0 instead of the header size.
    PutLe32(out, key_frames.empty() ? 0 : kHeaderSize);
    PutLe32(out, list_length);
    out.resize(kHeaderSize, 0);
    for (const TqiiKeyFrame& key : key_frames) {
        PutLe32(out, key.offset);
        PutLe32(out, key.length);
        PutLe32(out, key.packed_time);
        // Each record holds 12 bytes of fields and is zero-filled to 84.
        out.resize(out.size() + kRecordSize - 12, 0);
    }
    return out;
}

Bytes TqitsTrailer(std::uint32_t data_length)
{
    // The trailer is 28 bytes; its last field is the sum of the four values plus 0x101, so a data
    // length of N gives N + 258.
    const std::uint32_t a = 1, c = 0, d = 0;
    Bytes out;
    PutLe16(out, 0x0101);
    PutText(out, "TQITS");
    PutU8(out, 0);
    PutLe32(out, a);
    PutLe32(out, data_length);
    PutLe32(out, c);
    PutLe32(out, d);
    PutLe32(out, a + data_length + c + d + 0x101);
    return out;
}

Bytes TqavSampleStream(int groups, std::vector<TqiiKeyFrame>* key_frames)
{
    // 2026-12-14 08:00:00 packed: years since 2000, month, day, hour, minute, second.
    const std::uint32_t start = (26u << 26) | (12u << 22) | (14u << 17) | (8u << 12);
    Bytes out;
    std::uint32_t sequence = 1;
    for (int group = 0; group < groups; ++group) {
        const std::uint32_t time = start + std::uint32_t(group); // one second per group
        TqavFrameSpec key;
        key.type = kTqavKey;
        key.sequence = sequence++;
        key.packed_time = time;
        key.extensions = TqavPictureItem(0, 704, 576);
        PutBytes(key.extensions, TqavCodecItem(2, 25));
        key.content = Payload(3000 + 97 * std::size_t(group % 7), std::uint8_t(group));
        if (key_frames)
            key_frames->push_back(
                {std::uint32_t(out.size()), std::uint32_t(24 + 8 + 8 + key.content.size()), time});
        PutBytes(out, TqavFrame(key));
        for (int p = 0; p < 4; ++p) {
            TqavFrameSpec picture;
            picture.type = kTqavP;
            picture.sequence = sequence++;
            picture.packed_time = time;
            picture.content = Payload(600 + 31 * std::size_t(p), std::uint8_t(group * 5 + p));
            PutBytes(out, TqavFrame(picture));
        }
        // Audio and data frames leave sequence at its default, so only the key and P-frames are
        // numbered, 1 to 5 in each group.
        TqavFrameSpec audio;
        audio.type = kTqavAudio;
        audio.packed_time = time;
        audio.extensions = TqavAudioItem(1, 10, 2);
        audio.content = Payload(320, std::uint8_t(group + 100));
        PutBytes(out, TqavFrame(audio));

        PutBytes(out, TqavDataFrame(10, time, Payload(48, std::uint8_t(group + 150)))); // GPS
        const std::string words = "speed 42 km/h, group " + std::to_string(group);
        PutBytes(out, TqavDataFrame(6, time, TqavDataBlock("TEXT", Bytes(words.begin(), words.end()))));
    }
    return out;
}

} // namespace mkstream
