/*
 * Assembles the three container forms from byte-writer appends: MPEG program packs each holding
 * one PES packet, an ASF header followed by fixed-size data packets, and a RIFF AVI file. Each
 * builder returns a complete, self-contained byte buffer. ASF callers write AsfHeader once and
 * then append AsfPacket results that use the same packet size. The anonymous-namespace helpers
 * build the ASF header sub-objects and the RIFF chunk and list framing that AviFile nests: hdrl
 * and movi lists inside a RIFF "AVI " body.
 */
#include "tools/mkstream/container_writer.h"

namespace mkstream {
namespace {

// GUIDs are written byte for byte in the order given here; PutGuid performs no reordering.
const std::uint8_t kAsfHeaderGuid[16] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                         0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
const std::uint8_t kAsfFilePropertiesGuid[16] = {0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11,
                                                 0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
const std::uint8_t kAsfStreamPropertiesGuid[16] = {0x91, 0x07, 0xDC, 0xB7, 0xB7, 0xA9, 0xCF, 0x11,
                                                   0x8E, 0xE6, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
const std::uint8_t kAsfVideoMediaGuid[16] = {0xC0, 0xEF, 0x19, 0xBC, 0x4D, 0x5B, 0xCF, 0x11,
                                             0xA8, 0xFD, 0x00, 0x80, 0x5F, 0x5C, 0x44, 0x2B};
const std::uint8_t kAsfAudioMediaGuid[16] = {0x40, 0x9E, 0x69, 0xF8, 0x4D, 0x5B, 0xCF, 0x11,
                                             0xA8, 0xFD, 0x00, 0x80, 0x5F, 0x5C, 0x44, 0x2B};
const std::uint8_t kAsfNoErrorCorrectionGuid[16] = {0x00, 0x57, 0xFB, 0x20, 0x55, 0x5B, 0xCF, 0x11,
                                                    0xA8, 0xFD, 0x00, 0x80, 0x5F, 0x5C, 0x44, 0x2B};
const std::uint8_t kAsfDataGuid[16] = {0x36, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                       0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};

void PutGuid(Bytes& out, const std::uint8_t* guid)
{
    out.insert(out.end(), guid, guid + 16);
}

// The declared object size of 104 counts this object's own GUID and size field: 16 + 8 + 16-byte
// file id + six 8-byte fields + four 4-byte fields = 104.
Bytes AsfFileProperties(std::uint32_t packet_size)
{
    Bytes out;
    PutGuid(out, kAsfFilePropertiesGuid);
    PutLe64(out, 104);
    out.insert(out.end(), 16, 0x11); // file id
    PutLe64(out, 0);                 // file size
    PutLe64(out, 0);                 // creation date
    PutLe64(out, 0);                 // data packets
    PutLe64(out, 0);                 // play duration
    PutLe64(out, 0);                 // send duration
    PutLe64(out, 0);                 // preroll
    PutLe32(out, 2);                 // flags: seekable
    // The minimum and maximum packet sizes are equal, so each data packet must be padded out to
    // exactly packet_size, which AsfPacket does.
    PutLe32(out, packet_size);       // minimum data packet size
    PutLe32(out, packet_size);       // maximum
    PutLe32(out, 0);                 // maximum bitrate
    return out;
}

// The declared size of 78 is the byte total of this object: three 16-byte GUIDs, size 8, time
// offset 8, two 4-byte lengths, flags 2 and reserved 4.
Bytes AsfStreamProperties(const std::uint8_t* media_guid, std::uint8_t stream)
{
    Bytes out;
    PutGuid(out, kAsfStreamPropertiesGuid);
    PutLe64(out, 78);
    PutGuid(out, media_guid);
    PutGuid(out, kAsfNoErrorCorrectionGuid);
    PutLe64(out, 0); // time offset
    PutLe32(out, 0); // type-specific data length
    PutLe32(out, 0); // error correction data length
    // Only the low 7 bits hold the stream number; the mask clears the top bit of the flags word.
    PutLe16(out, stream & 0x7F);
    PutLe32(out, 0); // reserved
    return out;
}

// The size field records the unpadded length, and an odd-sized chunk is followed by one zero byte
// so the next chunk starts on an even offset; for example, 5 data bytes give size 5 and 14 bytes
// in total.
void PutRiffChunk(Bytes& out, const char* fourcc, const Bytes& data)
{
    PutText(out, fourcc);
    PutLe32(out, std::uint32_t(data.size()));
    PutBytes(out, data);
    if (data.size() % 2)
        PutU8(out, 0);
}

// The LIST size counts the 4-byte type plus the body, hence the + 4. No padding is added, so the
// body must already have an even length, which holds when it is built from PutRiffChunk chunks.
void PutRiffList(Bytes& out, const char* type, const Bytes& body)
{
    PutText(out, "LIST");
    PutLe32(out, std::uint32_t(body.size() + 4));
    PutText(out, type);
    PutBytes(out, body);
}

} // namespace

// Nothing checks the PES length field against 16 bits, so the payload must stay below 65,528
// bytes.
Bytes ProgramPack(std::uint8_t stream_id, const Bytes& payload, bool system_header)
{
    Bytes out;
    PutStartCode(out, 0xBA);
    out.insert(out.end(),
               {0x44, 0x00, 0x04, 0x00, 0x04, 0x01, 0x01, 0x89, 0xC3, 0xF8}); // SCR, mux rate, no stuffing
    if (system_header) {
        PutStartCode(out, 0xBB);
        // The system header length of 6 matches the six bytes inserted after it.
        PutBe16(out, 6);
        out.insert(out.end(), {0x80, 0x89, 0xC3, 0x04, 0xE1, 0xFF});
    }
    PutStartCode(out, stream_id);
    // PES packet length counts everything after this field: three flag and header-length bytes,
    // five PTS bytes, and the payload.
    PutBe16(out, std::uint32_t(3 + 5 + payload.size()));
    PutU8(out, 0x80);
    PutU8(out, 0x80); // PTS present
    PutU8(out, 5);
    out.insert(out.end(), {0x21, 0x00, 0x01, 0x00, 0x01});
    PutBytes(out, payload);
    return out;
}

// Header objects precede the data object; the data object's size and packet count are left at
// zero.
Bytes AsfHeader(std::uint32_t packet_size, std::uint8_t video_stream, std::uint8_t audio_stream)
{
    Bytes objects = AsfFileProperties(packet_size);
    PutBytes(objects, AsfStreamProperties(kAsfVideoMediaGuid, video_stream));
    PutBytes(objects, AsfStreamProperties(kAsfAudioMediaGuid, audio_stream));
    Bytes out;
    PutGuid(out, kAsfHeaderGuid);
    // 30 is the header object's fixed part: GUID 16, size 8, object count 4 and two single bytes;
    // the three sub-objects follow it.
    PutLe64(out, 30 + objects.size());
    // Three sub-objects: file properties and the two stream properties.
    PutLe32(out, 3);
    PutU8(out, 1);
    PutU8(out, 2);
    PutBytes(out, objects);
    PutGuid(out, kAsfDataGuid);
    PutLe64(out, 0);
    out.insert(out.end(), 16, 0x11); // file id
    PutLe64(out, 0);                 // packet count
    PutLe16(out, 0x0101);
    return out;
}

// Lays out the payload area first so the padding length can be computed before the header is
// written. At least one payload is required, because the single-payload branch reads front(). In
// the multiple-payload layout each payload carries a 16-bit length; a lone payload has none and
// runs on into the padding.
Bytes AsfPacket(std::uint32_t packet_size, const std::vector<AsfPayload>& payloads)
{
    const bool several = payloads.size() > 1;
    Bytes body;
    if (several) {
        PutU8(body, 0x80 | std::uint32_t(payloads.size()));
        for (const AsfPayload& p : payloads) {
            PutU8(body, 0x80 | p.stream);
            PutU8(body, 0);   // object number
            PutLe32(body, 0); // offset into the object
            PutU8(body, 8);   // replicated data length
            PutLe32(body, std::uint32_t(p.data.size()));
            PutLe32(body, 0); // presentation time
            PutLe16(body, std::uint32_t(p.data.size()));
            PutBytes(body, p.data);
        }
    } else {
        const AsfPayload& p = payloads.front();
        PutU8(body, 0x80 | p.stream);
        PutU8(body, 0);
        PutLe32(body, 0);
        PutU8(body, 8);
        PutLe32(body, std::uint32_t(p.data.size()));
        PutLe32(body, 0);
        PutBytes(body, p.data);
    }
    // At this point out holds 5 bytes after the next two pushes, which the used computation below
    // relies on.
    Bytes out = {0x82, 0x00, 0x00}; // error correction
    // The two values differ only in the low bit, selecting between the single-payload and
    // multiple-payload layouts.
    PutU8(out, several ? 0x11 : 0x10);
    PutU8(out, 0x5D);
    // used = 5 header bytes + padding length 2 + send time 4 + duration 2 + body. In AsfSample's
    // packets, a 916-byte key frame and 320 bytes of audio give a body of 1 + 17 + 916 + 17 + 320
    // = 1271, so used is 1284 and the padding is 1472 - 1284 = 188.
    const std::size_t used = out.size() + 2 + 4 + 2 + body.size();
    PutLe16(out, std::uint32_t(packet_size - used)); // padding length
    PutLe32(out, 0);                                 // send time
    PutLe16(out, 0);                                 // duration
    PutBytes(out, body);
    // Zero-fills up to packet_size, which writes the padding that the length field announced.
    out.resize(packet_size, 0);
    return out;
}

// The header lists only one strl, for PCM audio; the video chunks in movi are labelled "00dc" and
// audio chunks "01wb".
Bytes AviFile(const AviSpec& spec, const std::vector<AviChunk>& chunks)
{
    Bytes avih;
    PutLe32(avih, spec.microseconds_per_frame);
    PutLe32(avih, 0);    // max bytes per second
    PutLe32(avih, 0);    // padding granularity
    PutLe32(avih, 0x10); // has index
    PutLe32(avih, 0);    // total frames
    PutLe32(avih, 0);    // initial frames
    PutLe32(avih, 2);    // streams
    PutLe32(avih, 0);    // suggested buffer size
    PutLe32(avih, spec.width);
    PutLe32(avih, spec.height);
    // The main AVI header is fixed at 56 bytes, so the fields not written above are zero.
    avih.resize(56, 0);

    Bytes strh;
    PutText(strh, "auds");
    strh.resize(56, 0);
    Bytes strf;
    PutLe16(strf, 1); // PCM
    PutLe16(strf, 1);
    PutLe32(strf, spec.samples_per_second);
    // Byte rate = samples per second × block align; with the defaults, 8000 × 2 = 16000 bytes per
    // second and 2 × 8 = 16 bits per sample.
    PutLe32(strf, spec.samples_per_second * spec.block_align);
    PutLe16(strf, spec.block_align);
    PutLe16(strf, spec.block_align * 8);
    Bytes strl;
    PutRiffChunk(strl, "strh", strh);
    PutRiffChunk(strl, "strf", strf);

    Bytes hdrl;
    PutRiffChunk(hdrl, "avih", avih);
    PutRiffList(hdrl, "strl", strl);

    Bytes movi;
    for (const AviChunk& chunk : chunks)
        PutRiffChunk(movi, chunk.audio ? "01wb" : "00dc", chunk.data);

    Bytes body;
    PutText(body, "AVI ");
    PutRiffList(body, "hdrl", hdrl);
    PutRiffList(body, "movi", movi);
    Bytes out;
    PutText(out, "RIFF");
    // The RIFF size covers the "AVI " tag and both lists, but not the 8 bytes of the "RIFF" tag
    // and size field.
    PutLe32(out, std::uint32_t(body.size()));
    PutBytes(out, body);
    return out;
}

} // namespace mkstream
