/*
 * Writes the recorder's start-code forms: new-form key, P, audio and information frames, and the
 * packet form that cuts an elementary stream into 1,024-byte slices, each after a 16-byte F2
 * header. NewSampleStream and PacketStream compose these single-frame builders into whole
 * recordings, and the packet form's audio frame reuses the new-form audio frame.
 */
#include "tools/mkstream/device_writer.h"

namespace mkstream {

Bytes NewKeyFrame(const NewKeyFrameSpec& spec, const Bytes& content)
{
    Bytes out;
    PutStartCode(out, spec.type);
    PutU8(out, spec.decode_param);
    // Interlace goes in bits 5 and up, and the frame rate in the low 5 bits; the defaults give 2
    // << 5 | 25 = 0x59.
    PutU8(out, (spec.interlace << 5) | (spec.frame_rate & 0x1F));
    // Width and height are stored divided by 8 in one byte each, so they must be multiples of 8 no
    // larger than 2040; 704 × 576 gives 88 and 72.
    PutU8(out, spec.width / 8);
    PutU8(out, spec.height / 8);
    PutLe32(out, spec.packed_time);
    PutLe32(out, std::uint32_t(content.size()));
    PutBytes(out, content);
    return out;
}

Bytes NewPFrame(std::uint8_t type, const Bytes& content)
{
    Bytes out;
    PutStartCode(out, type);
    PutLe32(out, std::uint32_t(content.size()));
    PutBytes(out, content);
    return out;
}

Bytes NewAudioFrame(std::uint8_t encode_type, std::uint8_t rate_code, const Bytes& content)
{
    Bytes out;
    PutStartCode(out, 0xF0);
    PutU8(out, encode_type);
    PutU8(out, rate_code);
    PutLe16(out, std::uint32_t(content.size()));
    PutBytes(out, content);
    return out;
}

Bytes NewInformationFrame(std::uint8_t kind, const Bytes& content)
{
    Bytes out;
    PutStartCode(out, 0xF1);
    PutU8(out, kind);
    out.insert(out.end(), {0x11, 0x11, 0x11});
    if (kind == 8) {
        PutLe32(out, 0x11111111);
        PutLe32(out, std::uint32_t(content.size()));
        PutBytes(out, content);
    } else {
        // Other kinds take exactly the first four content bytes, so content must hold at least
        // four.
        out.insert(out.end(), content.begin(), content.begin() + 4);
    }
    return out;
}

Bytes NewSampleStream(int groups)
{
    // Same packed layout as the TQAV samples, with 9 in the hour field; adding g raises only the
    // lowest field.
    const std::uint32_t start = (26u << 26) | (12u << 22) | (14u << 17) | (9u << 12);
    Bytes out;
    for (int g = 0; g < groups; ++g) {
        NewKeyFrameSpec key;
        key.packed_time = start + std::uint32_t(g);
        key.decode_param = std::uint8_t(g);
        PutBytes(out, NewKeyFrame(key, Payload(2500 + std::size_t(g) * 11, std::uint8_t(g))));
        for (int p = 0; p < 3; ++p)
            PutBytes(out, NewPFrame(0xFC, Payload(400 + std::size_t(p) * 7, std::uint8_t(g * 3 + p))));
        PutBytes(out, NewAudioFrame(14, 2, Payload(320, std::uint8_t(g + 90))));
        PutBytes(out, NewInformationFrame(8, Payload(700, std::uint8_t(g + 40))));
        PutBytes(out, NewInformationFrame(1, Payload(4, 9)));
    }
    return out;
}

Bytes PacketHeader(const PacketStreamSpec& spec, std::uint32_t number)
{
    Bytes out;
    PutStartCode(out, 0xF2);
    PutU8(out, 0x11);
    PutU8(out, std::uint32_t(spec.frame_rate) << 3);
    // 352 × 288 gives 22 << 3 | 18 << 9 = 0x24B0; both dimensions must be multiples of 16.
    PutLe16(out, ((spec.width / 16) << 3) | ((spec.height / 16) << 9));
    PutLe32(out, spec.seconds_since_1970);
    PutLe32(out, number);
    // 4 + 1 + 1 + 2 + 4 + 4 = 16 header bytes, which with 1,024 data bytes makes up each
    // 1,040-byte packet.
    return out;
}

Bytes PacketAudioFrame(std::uint8_t encode_type, std::uint8_t rate_code, const Bytes& content)
{
    // The new form's 8-byte audio header, widened to 16 bytes.
    Bytes out = NewAudioFrame(encode_type, rate_code, content);
    // Offset 8 is just past the new form's header (start code 4, two type bytes, length 2), so the
    // filler lands between the header and the content.
    out.insert(out.begin() + 8, 8, 0x11);
    return out;
}

Bytes PacketStream(const Bytes& elementary, const PacketStreamSpec& spec, int audio_every)
{
    constexpr std::size_t kPacketData = 1024;
    Bytes out;
    std::uint32_t number = spec.first_number;
    for (std::size_t at = 0; at < elementary.size(); at += kPacketData, ++number) {
        PutBytes(out, PacketHeader(spec, number));
        const std::size_t size = std::min(kPacketData, elementary.size() - at);
        out.insert(out.end(), elementary.begin() + std::ptrdiff_t(at),
                   elementary.begin() + std::ptrdiff_t(at + size));
        // The last slice is padded with 0xFF so every packet carries exactly 1,024 data bytes; an
        // empty elementary stream produces no packets.
        out.insert(out.end(), kPacketData - size, 0xFF);
        // Audio follows the first packet and then every audio_every-th one; with first_number 1
        // and audio_every 3, packets 1, 4 and 7 get audio.
        if (audio_every > 0 && (number - spec.first_number) % std::uint32_t(audio_every) == 0)
            PutBytes(out, PacketAudioFrame(14, 2, Payload(320, std::uint8_t(number))));
    }
    return out;
}

} // namespace mkstream
