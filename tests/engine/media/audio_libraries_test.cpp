// The frame decoders inside the AAC and AMR libraries, and how the engine finds
// those libraries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "engine/media/decoder_library_path.h"
#include "platform/aubrill/aac_frame_decoder.h"
#include "platform/sorrel/amr_frame_decoder.h"
#include "tests/engine/media/speech_fixture.h"

namespace {

// Room for 16384 / 2048 = 8 frames of PCM, as each AAC frame here gives 1024 samples of 2 bytes.
constexpr int32_t kOutCapacity = 16384;

// What one run gave: all PCM bytes in order, and the bytes each decode call consumed.
struct AacRun
{
    std::vector<uint8_t> pcm;
    std::vector<int32_t> consumed;
};

// Feeds `stream` in pieces of `piece` bytes the way the engine does: bytes the
// decoder did not consume go again in front of the next piece.
AacRun decode_in_pieces(const std::vector<uint8_t>& stream, size_t piece)
{
    AacFrameDecoder decoder;
    EXPECT_TRUE(decoder.open());
    AacRun run;
    std::vector<uint8_t> carried;
    std::vector<uint8_t> out(kOutCapacity);
    for (size_t at = 0; at < stream.size(); at += piece) {
        // New bytes go behind whatever the last call left unconsumed.
        carried.insert(carried.end(), stream.begin() + at,
                       stream.begin() + std::min(at + piece, stream.size()));
        int32_t output_bytes = 0;
        const int32_t consumed = decoder.decode(carried.data(), static_cast<int32_t>(carried.size()),
                                                out.data(), kOutCapacity, &output_bytes);
        run.consumed.push_back(consumed);
        run.pcm.insert(run.pcm.end(), out.begin(), out.begin() + output_bytes);
        // Consumed bytes leave the front; the rest, part of an unfinished frame, waits for the
        // next piece.
        carried.erase(carried.begin(), carried.begin() + consumed);
    }
    return run;
}

std::vector<int32_t> adts_frame_lengths(const std::vector<uint8_t>& stream)
{
    std::vector<int32_t> lengths;
    // Steps from header to header by each frame's own length field, and stops when fewer bytes
    // than a header remain.
    for (size_t at = 0; at + kAdtsHeaderBytes <= stream.size(); at += lengths.back())
        lengths.push_back(adts_frame_length(&stream[at]));
    return lengths;
}

TEST(AacFrameDecoder, WholeFramesDecodeTheSameHoweverTheStreamIsCut)
{
    const std::vector<uint8_t> stream = read_speech_fixture("phrase.aac");
    const std::vector<int32_t> lengths = adts_frame_lengths(stream);
    ASSERT_GT(lengths.size(), 20u);
    const AacRun reference = decode_in_pieces(stream, 200);
    // The consumed counts add up to the whole stream, so no frame is left carried at the end.
    EXPECT_EQ(std::accumulate(reference.consumed.begin(), reference.consumed.end(), 0),
              static_cast<int32_t>(stream.size()));
    EXPECT_EQ(reference.pcm.size(), lengths.size() * 1024 * 2);
    // Cuts of 100, 333 and 1000 bytes split frames at other points; the PCM must still match the
    // 200-byte run byte for byte.
    for (size_t piece : {100, 333, 1000}) {
        const AacRun cut = decode_in_pieces(stream, piece);
        EXPECT_EQ(cut.pcm, reference.pcm) << piece;
    }
    // A piece shorter than the first frame consumes nothing: it is carried whole.
    EXPECT_EQ(decode_in_pieces(stream, 10).consumed.front(), 0);
}

TEST(AacFrameDecoder, BytesBeforeAFrameAreSkippedAndOutputStopsAtCapacity)
{
    const std::vector<uint8_t> stream = read_speech_fixture("phrase.aac");
    // Four bytes that are not a frame come first; the decoder must pass over them to reach the
    // first frame.
    std::vector<uint8_t> noisy = {0x12, 0xFF, 0x00, 0x34};
    noisy.insert(noisy.end(), stream.begin(), stream.end());
    AacFrameDecoder decoder;
    ASSERT_TRUE(decoder.open());
    std::vector<uint8_t> out(kOutCapacity + 16, 0xEE);
    int32_t output_bytes = 0;
    const int32_t consumed =
        decoder.decode(noisy.data(), static_cast<int32_t>(noisy.size()), out.data(), 3000, &output_bytes);
    EXPECT_EQ(output_bytes, 3000);
    // The byte at 3000 keeps its 0xEE fill: nothing is written past the capacity.
    EXPECT_EQ(out[3000], 0xEE);
    const std::vector<int32_t> lengths = adts_frame_lengths(stream);
    // The 4 skipped bytes and two whole frames are consumed, even though only part of the second
    // frame's PCM fit.
    EXPECT_EQ(consumed, 4 + lengths[0] + lengths[1]);
}

// Storage-format frames made by hand (no AMR encoder here): a table-of-contents
// byte with the frame type in bits 3-6 and then speech bits.
std::vector<uint8_t> amr_frame(unsigned frame_type, uint8_t fill)
{
    std::vector<uint8_t> frame(64, fill);
    // The type lands in bits 3 to 6; the 64 bytes are more than the longest length, 32 bytes, in
    // the table below.
    frame[0] = static_cast<uint8_t>((frame_type << 3) | 0x04);
    return frame;
}

TEST(AmrFrameDecoder, FrameTypeGivesTheFrameLength)
{
    // Types 0 to 8 have fixed lengths, and types 9 to 15 give 0.
    const int32_t expected[16] = {13, 14, 16, 18, 20, 21, 27, 32, 6, 0, 0, 0, 0, 0, 0, 0};
    for (unsigned type = 0; type < 16; ++type)
        EXPECT_EQ(amr_frame_bytes(static_cast<uint8_t>(type << 3)), expected[type]) << type;
}

TEST(AmrFrameDecoder, SpeechFramesGiveSamplesAndOthersSilence)
{
    AmrFrameDecoder decoder;
    ASSERT_TRUE(decoder.open());
    // One extra sample set to 99 past kSamples shows whether decode writes beyond one frame.
    std::vector<int16_t> out(AmrFrameDecoder::kSamples + 1, 99);
    for (unsigned type = 0; type < 8; ++type) {
        // Four frames per type; only the output of the last one is checked.
        for (int repeat = 0; repeat < 4; ++repeat)
            EXPECT_TRUE(decoder.decode(amr_frame(type, 0x5A).data(), out.data())) << type;
        EXPECT_NE(std::count(out.begin(), out.end() - 1, 0), AmrFrameDecoder::kSamples) << type;
    }
    EXPECT_EQ(out.back(), 99);
    // Types 9, 14 and 15 are refused, and their output is all zeros, silence in place of speech.
    for (unsigned type : {9u, 14u, 15u}) {
        EXPECT_FALSE(decoder.decode(amr_frame(type, 0x5A).data(), out.data()));
        EXPECT_EQ(std::count(out.begin(), out.end() - 1, 0), AmrFrameDecoder::kSamples);
    }
}

struct PathCase
{
    const char* engine_path;
    const char* expected; // null: not found
};

TEST(DecoderLibraryPath, LibraryTakesTheEngineFileNamesPlace)
{
    const std::string deep(1100, 'a');
    const std::string deep_path = "c:\\" + deep + "\\morvant.dll";
    const PathCase cases[] = {
        {"C:\\Program Files\\KESTRIN\\MORVANT.DLL", "c:\\program files\\kestrin\\aubrill.dll"},
        {"c:\\kestrin\\Morvant.dll", "c:\\kestrin\\aubrill.dll"},
        {"c:\\kestrin\\other.dll", nullptr},
        {deep_path.c_str(), nullptr}, // the name starts past the searched part
    };
    for (const PathCase& c : cases) {
        // The buffer is zero filled, and strncpy copies at most one byte less than its size, so
        // the path always ends in a zero byte.
        char path[media::kLibraryPathBytes] = {};
        std::strncpy(path, c.engine_path, sizeof path - 1);
        // The engine file name is matched without regard to case and the library name is written
        // in its place; the found paths come back all in lower case.
        const bool found = media::place_library_beside_engine(path, "morvant.dll", "aubrill.dll");
        EXPECT_EQ(found, c.expected != nullptr) << c.engine_path;
        if (found)
            EXPECT_STREQ(path, c.expected);
    }
}

} // namespace
