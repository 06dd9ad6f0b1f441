/*
 * Writes short recordings in each form, each holding every frame kind the form's writers can
 * produce, by calling the TQAV, device, MPEG-4 and container builders with small seeded payloads.
 * All timed frames share the packed time kStart. ShortPictures' six pictures feed the raw, packet,
 * program and AVI variants.
 */
#include "tools/mkstream/seed_streams.h"

#include "tools/mkstream/container_writer.h"
#include "tools/mkstream/crc32.h"
#include "tools/mkstream/device_writer.h"
#include "tools/mkstream/mpeg4_writer.h"
#include "tools/mkstream/tqav_writer.h"

namespace mkstream {
namespace {

// 2026-12-14 08:00:00 packed: years since 2000, month, day, hour, minute, second.
constexpr std::uint32_t kStart = (26u << 26) | (12u << 22) | (14u << 17) | (8u << 12);

// Video frames carry data kind 0 and the fixed start time.
Bytes TqavVideo(std::uint8_t type, std::uint32_t sequence, const Bytes& extensions, const Bytes& content)
{
    return TqavFrame({type, 0, sequence, kStart, extensions, content});
}

Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

std::vector<Mpeg4Picture> ShortPictures(std::size_t picture_size = 90)
{
    return SamplePictures(6, picture_size);
}

} // namespace

Bytes TqavEveryKind()
{
    Bytes out;
    const Bytes key_content = Payload(300, 1);
    Bytes key_items = TqavPictureItem(0, 352, 288);
    PutBytes(key_items, TqavCodecItem(2, 25));
    // The check-value item holds the CRC-32 of exactly the content bytes that follow it in the
    // frame.
    PutBytes(key_items, TqavCheckValueItem(Crc32(key_content.data(), key_content.size()), kCheckCrc32));
    PutBytes(out, TqavVideo(kTqavKey, 1, key_items, key_content));
    PutBytes(out, TqavVideo(kTqavP, 2, {}, Payload(120, 2)));
    PutBytes(out, TqavVideo(kTqavB, 3, {}, Payload(80, 3)));

    TqavFrameSpec audio;
    audio.type = kTqavAudio;
    audio.packed_time = kStart;
    audio.extensions = TqavAudioItem(1, 10, 2);
    audio.content = Payload(160, 4);
    PutBytes(out, TqavFrame(audio));

    PutBytes(out, TqavDataFrame(6, kStart, TqavDataBlock("TEXT", Text("speed 42 km/h"))));
    PutBytes(out, TqavDataFrame(6, kStart, TqavDataBlock("JPEG", Payload(40, 5))));
    PutBytes(out, TqavDataFrame(6, kStart, TqavDataBlock("BMP ", Payload(40, 6))));
    // Data kinds 10 and 11 carry bare payloads, with no tagged block header.
    PutBytes(out, TqavDataFrame(10, kStart, Payload(48, 7)));
    PutBytes(out, TqavDataFrame(11, kStart, Payload(32, 8)));

    // The filler keeps the defaults for sequence and time, and sets only its type and four content
    // bytes.
    TqavFrameSpec filler;
    filler.type = kTqavFiller;
    filler.content = Payload(4, 9);
    PutBytes(out, TqavFrame(filler));

    // The large picture item stores width and height as 16-bit values instead of eighths in a
    // byte.
    PutBytes(out, TqavVideo(kTqavKeyType3, 4, TqavLargePictureItem(1, 704, 576), Payload(200, 10)));
    PutBytes(out, TqavVideo(kTqavP, 5, {}, Payload(100, 11)));
    return out;
}

Bytes NewEveryKind()
{
    Bytes out;
    NewKeyFrameSpec key;
    key.packed_time = kStart;
    PutBytes(out, NewKeyFrame(key, Payload(300, 1)));
    PutBytes(out, NewPFrame(0xFC, Payload(120, 2)));
    PutBytes(out, NewAudioFrame(14, 2, Payload(160, 3)));
    PutBytes(out, NewInformationFrame(8, Payload(60, 4)));
    PutBytes(out, NewInformationFrame(1, Payload(4, 5)));
    // The same spec is reused, so the later key frames differ only in type and content.
    key.type = 0xFB;
    PutBytes(out, NewKeyFrame(key, Payload(200, 6)));
    PutBytes(out, NewPFrame(0xFA, Payload(90, 7)));
    key.type = 0xFE;
    PutBytes(out, NewKeyFrame(key, Payload(150, 8)));
    return out;
}

Bytes PacketShort()
{
    std::vector<Mpeg4Picture> pictures = ShortPictures(250); // two packets
    for (Mpeg4Picture& picture : pictures)
        picture.audio_after.clear();
    // Six pictures of 250 to 315 bytes plus start codes, key headers and CRC blocks make 1895
    // bytes, which splits into 1024 + 871; audio_every 1 adds audio after both packets.
    return PacketStream(RawMpeg4Stream(pictures, {}), {}, 1);
}

Bytes RawShort()
{
    return RawMpeg4Stream(ShortPictures(), {});
}

Bytes ProgramShort()
{
    Bytes out;
    for (const Mpeg4Picture& picture : ShortPictures()) {
        Bytes payload = picture.key ? Mpeg4KeyHeaders({}) : Bytes();
        PutStartCode(payload, 0xB6);
        PutBytes(payload, picture.data);
        PutBytes(out, ProgramPack(0xE0, payload, picture.key));
    }
    // Only one audio pack is written, after all the video, unlike ProgramSample's per-picture
    // audio.
    PutBytes(out, ProgramPack(0xC0, Payload(288, 1), false));
    return out;
}

Bytes AviShort()
{
    std::vector<AviChunk> chunks;
    for (const Mpeg4Picture& picture : ShortPictures()) {
        chunks.push_back({false, RawMpeg4Stream({picture}, {})});
        chunks.push_back({true, Payload(64, 4)});
    }
    return AviFile({}, chunks);
}

// The three packets cover the multiple-payload layout and the single-payload layout for each
// stream; with 512, the first packet uses 364 bytes and pads 148.
Bytes AsfShort(std::uint32_t packet_size)
{
    Bytes out = AsfHeader(packet_size, kAsfVideoStream, kAsfAudioStream);
    NewKeyFrameSpec key;
    PutBytes(out, AsfPacket(packet_size, {{kAsfVideoStream, NewKeyFrame(key, Payload(200, 1))},
                                          {kAsfAudioStream, Payload(100, 2)}}));
    PutBytes(out, AsfPacket(packet_size, {{kAsfVideoStream, NewPFrame(0xFC, Payload(150, 3))}}));
    PutBytes(out, AsfPacket(packet_size, {{kAsfAudioStream, Payload(160, 4)}}));
    return out;
}

} // namespace mkstream
