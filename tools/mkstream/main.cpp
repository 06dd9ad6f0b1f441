// mkstream [--short] <form> <output file>: writes a sample stream of one form.
// Forms: tqav, tqii, tqits, raw, new, packet, program, asf, avi; --short
// writes a recording of a few KiB with every frame kind of the form (all
// forms but tqii and tqits), as the fuzz targets' seeds.
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>

#include "tools/mkstream/container_writer.h"
#include "tools/mkstream/device_writer.h"
#include "tools/mkstream/mpeg4_writer.h"
#include "tools/mkstream/seed_streams.h"
#include "tools/mkstream/tqav_writer.h"

namespace {

using mkstream::Bytes;

// Takes the pictures by value, so clearing their audio does not affect the caller's copies.
Bytes WithoutAudio(std::vector<mkstream::Mpeg4Picture> pictures)
{
    for (mkstream::Mpeg4Picture& picture : pictures)
        picture.audio_after.clear();
    return mkstream::RawMpeg4Stream(pictures, {});
}

// Each picture becomes a video pack (0xE0) followed by a 288-byte audio pack (0xC0). Key pictures
// carry their MPEG-4 headers and a system header, and no CRC user data is added, unlike
// RawMpeg4Stream.
Bytes ProgramSample()
{
    Bytes out;
    for (const mkstream::Mpeg4Picture& picture : mkstream::SamplePictures(12, 700)) {
        Bytes payload = picture.key ? mkstream::Mpeg4KeyHeaders({}) : Bytes();
        mkstream::PutStartCode(payload, 0xB6);
        mkstream::PutBytes(payload, picture.data);
        mkstream::PutBytes(out, mkstream::ProgramPack(0xE0, payload, picture.key));
        mkstream::PutBytes(out, mkstream::ProgramPack(0xC0, mkstream::Payload(288, 1), false));
    }
    return out;
}

// Packs one video and one audio payload per packet, with a key frame at i = 0 and 4 and P-frames
// otherwise; the largest packet uses 1284 of the 1472 bytes.
Bytes AsfSample()
{
    constexpr std::uint32_t kPacketSize = 1472; // the ASF fuzzer seed picks it by selector 176
    Bytes out = mkstream::AsfHeader(kPacketSize, mkstream::kAsfVideoStream, mkstream::kAsfAudioStream);
    for (int i = 0; i < 8; ++i) {
        const Bytes video = i % 4 == 0 ? mkstream::NewKeyFrame({}, mkstream::Payload(900, std::uint8_t(i)))
                                       : mkstream::NewPFrame(0xFC, mkstream::Payload(700, std::uint8_t(i)));
        mkstream::PutBytes(
            out, mkstream::AsfPacket(kPacketSize, {{mkstream::kAsfVideoStream, video},
                                                   {mkstream::kAsfAudioStream, mkstream::Payload(320, 3)}}));
    }
    return out;
}

// Each video chunk is a one-picture raw stream, so it includes that picture's CRC block and any
// audio_after frame; a 320-byte audio chunk follows it.
Bytes AviSample()
{
    std::vector<mkstream::AviChunk> chunks;
    for (const mkstream::Mpeg4Picture& picture : mkstream::SamplePictures(12, 700)) {
        chunks.push_back({false, mkstream::RawMpeg4Stream({picture}, {})});
        chunks.push_back({true, mkstream::Payload(320, 4)});
    }
    return mkstream::AviFile({}, chunks);
}

const std::map<std::string, std::function<Bytes()>>& Forms()
{
    // Built once on first use; the map's ordering also sets the order of forms listed in the usage
    // text.
    static const std::map<std::string, std::function<Bytes()>> forms = {
        {"tqav", [] { return mkstream::TqavSampleStream(4); }},
        {"tqii",
         [] {
             std::vector<mkstream::TqiiKeyFrame> keys;
             // The stream is generated only to collect its key-frame list and is then discarded,
             // so the index describes the same stream that the "tqav" form writes.
             mkstream::TqavSampleStream(4, &keys);
             return mkstream::TqiiIndex(keys);
         }},
        {"tqits",
         [] {
             Bytes out = mkstream::TqavSampleStream(4);
             // The trailer records the stream's length, so it must be computed after the stream is
             // complete.
             mkstream::PutBytes(out, mkstream::TqitsTrailer(std::uint32_t(out.size())));
             return out;
         }},
        {"raw", [] { return mkstream::RawMpeg4Stream(mkstream::SamplePictures(12, 700), {}); }},
        {"new", [] { return mkstream::NewSampleStream(3); }},
        {"packet",
         [] { return mkstream::PacketStream(WithoutAudio(mkstream::SamplePictures(12, 700)), {}, 3); }},
        {"program", ProgramSample},
        {"asf", AsfSample},
        {"avi", AviSample},
    };
    return forms;
}

const std::map<std::string, std::function<Bytes()>>& ShortForms()
{
    static const std::map<std::string, std::function<Bytes()>> forms = {
        {"tqav", mkstream::TqavEveryKind},
        {"raw", mkstream::RawShort},
        {"new", mkstream::NewEveryKind},
        {"packet", mkstream::PacketShort},
        {"program", mkstream::ProgramShort},
        {"asf", [] { return mkstream::AsfShort(512); }},
        {"avi", mkstream::AviShort},
    };
    return forms;
}

} // namespace

int main(int argc, char** argv)
{
    // --short is recognised only with exactly four arguments; with three, argv[1] is read as the
    // form.
    const bool short_form = argc == 4 && std::strcmp(argv[1], "--short") == 0;
    const auto& forms = short_form ? ShortForms() : Forms();
    const bool arguments_fit = argc == (short_form ? 4 : 3);
    // A wrong argument count leaves form empty, which matches no entry and falls through to the
    // usage message.
    const char* form = arguments_fit ? argv[argc - 2] : "";
    const char* path = arguments_fit ? argv[argc - 1] : "";
    if (forms.count(form) == 0) {
        std::fprintf(stderr, "usage: mkstream [--short] <form> <output file>\nforms:");
        for (const auto& known : forms)
            std::fprintf(stderr, " %s", known.first.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    // Generates the stream before opening the file, so an output file is created only once the
    // form is known.
    const Bytes bytes = forms.at(form)();
    std::FILE* file = std::fopen(path, "wb");
    if (!file) {
        std::fprintf(stderr, "mkstream: cannot create %s\n", path);
        return 1;
    }
    // Both the write count and fclose are checked, because buffered write errors may surface only
    // when the file is closed; either failure returns 1.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written) {
        std::fprintf(stderr, "mkstream: cannot write %s\n", path);
        return 1;
    }
    return 0;
}
