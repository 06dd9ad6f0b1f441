/*
 * Tests TqAudioDecoder through a host whose library tables stay empty until provide_libraries()
 * fills them with the static fakes below, so one fixture can stand for both a missing and a
 * present library. Each test builds a decoder on that host and feeds frames through decode(),
 * which clears the output and passes the type and 16. It then checks the returned byte count, the
 * output bytes and what the fakes recorded. The fakes' state is static and outlives a test, so
 * SetUp() must clear it first.
 */
#include "engine/media/tq_audio_decoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace media {
namespace {

// Fake libraries: the AAC one consumes a scripted byte count per call and
// records what it was given; the AMR one counts its calls.
struct FakeLibraries
{
    // One copy of input[0..length) per aac_decode call, so a test can see which carried bytes were
    // put in front of a frame.
    static inline std::vector<std::vector<uint8_t>> aac_inputs;
    // Call n consumes entry n; at() throws if the decoder makes more calls than the test scripted.
    static inline std::vector<int32_t> aac_consumed_script;
    static inline int amr_inits = 0;
    static inline int amr_exits = 0;

    static int32_t aac_init() { return 0; }
    static int32_t aac_open(AacDecoderHandle* handle)
    {
        *handle = 7;
        return 0;
    }
    static int32_t aac_decode(AacDecoderHandle, const uint8_t* input, uint8_t* out, int32_t length,
                              int32_t* consumed, int32_t* output_bytes, int32_t)
    {
        // Recorded before the script is read, so aac_inputs.size() - 1 is this call's index.
        aac_inputs.emplace_back(input, input + length);
        *consumed = aac_consumed_script.at(aac_inputs.size() - 1);
        *output_bytes = 100;
        // Writes one byte but reports 100; the AAC tests expect Decode to return these 100.
        out[0] = 1;
        return 0;
    }
    static int32_t aac_close(AacDecoderHandle) { return 0; }
    static int32_t amr_init(AmrDecoderHandle* handle)
    {
        ++amr_inits;
        *handle = 9;
        return 0;
    }
    static int32_t amr_exit(AmrDecoderHandle* handle)
    {
        ++amr_exits;
        *handle = 0;
        return 0;
    }
    // Reads as far as the longest frame could reach: a short frame must have been padded with zeros.
    static int32_t amr_decode(AmrDecoderHandle, const uint8_t* frame, int16_t* out, int32_t)
    {
        // Index 159 is the 160th sample, and the AMR test expects 320 bytes back; with the
        // one-byte frame {0x3C}, sample 159 is 5 only if frame[60] read a zero.
        out[159] = static_cast<int16_t>(5 + frame[60]);
        return 0;
    }
};

class FakeHost : public AudioDecoderHost
{
  public:
    // Value-initialized tables until provide_libraries(); with them the AAC and AMR types decode
    // to -1.
    AacEntryPoints aac{};
    AmrEntryPoints amr{};
    // Counts load_amr calls; the AMR test shows one per frame while no library is found.
    int amr_loads = 0;
    // Collects every write_debug_text; the type table test expects exactly one message.
    std::vector<std::string> debug_texts;

    void provide_libraries()
    {
        aac = {FakeLibraries::aac_init, FakeLibraries::aac_open, FakeLibraries::aac_decode,
               FakeLibraries::aac_close, FakeLibraries::aac_init};
        amr = {FakeLibraries::amr_init, FakeLibraries::amr_exit, FakeLibraries::amr_decode};
    }
    const AacEntryPoints& load_aac() override { return aac; }
    const AmrEntryPoints& load_amr() override
    {
        ++amr_loads;
        return amr;
    }
    // Runs the call on the test thread and always reports success.
    bool run_contained(void (*call)(void*), void* context) override
    {
        call(context);
        return true;
    }
    void write_debug_text(const char* text) override { debug_texts.emplace_back(text); }
};

// Type 28 with 4096 input bytes fills this exactly: 4 output bytes per input byte.
constexpr int32_t kOutBytes = 16384;

class TqAudioDecoderTest : public ::testing::Test
{
  protected:
    // The fake libraries' members are static inline, so results of an earlier test would leak into
    // this one.
    void SetUp() override
    {
        FakeLibraries::aac_inputs.clear();
        FakeLibraries::aac_consumed_script.clear();
        FakeLibraries::amr_inits = FakeLibraries::amr_exits = 0;
    }

    // out is refilled with zeros on every call, so a test reads only this call's output.
    int32_t decode(TqAudioDecoder& decoder, const std::vector<uint8_t>& data, int32_t type)
    {
        out.assign(kOutBytes, 0);
        return decoder.Decode(data.data(), static_cast<int32_t>(data.size()), out.data(), type, 16);
    }

    FakeHost host;
    std::vector<uint8_t> out;
};

struct TypeCase
{
    int32_t type;
    int32_t length;
    int32_t expected;
};

// Worked bounds: type 13 takes a 4-byte header (4 bytes give 0), then 2 samples of 2 bytes per
// code byte, so 4095 gives 4091 * 4 = 16364. Type 9 likewise gives 1024 -> 1020 * 4 = 4080. Type
// 12 copies up to 8191 bytes, and 8192 gives 0. The AMR types 15 and 20 and the AAC type 26 give
// -1 without libraries. All cases share one decoder, so its state carries from case to case.
TEST_F(TqAudioDecoderTest, ResultOfEveryTypeAndItsLengthBounds)
{
    const TypeCase cases[] = {
        {11, 100, 0},     {12, 8191, 8191}, {12, 8192, 0},    {16, 8191, 8191},  {30, 8192, 0},
        {31, 10, 10},     {13, 4, 0},       {13, 5, 4},       {13, 4095, 16364}, {13, 4096, 0},
        {14, 4095, 8190}, {14, 4096, 0},    {22, 4096, 8192}, {22, 4097, 0},     {28, 4096, 16384},
        {28, 4097, 0},    {25, 1, 480},     {25, 24, 480},    {85, 10, -1},      {0, 8192, 8192},
        {99, 8193, -1},   {15, 32, -1},     {20, 32, -1},     {26, 100, -1},     {21, 300, 0},
        {9, 1024, 4080},  {9, 4096, 16320}, {9, 4097, 0},
    };
    TqAudioDecoder decoder(host);
    for (const TypeCase& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " length " + std::to_string(c.length));
        EXPECT_EQ(decode(decoder, std::vector<uint8_t>(c.length, 0), c.type), c.expected);
    }
    EXPECT_EQ(host.debug_texts, std::vector<std::string>{"len >= MAX_AUDIO_LEN/2"});
}

// Type 40 flips the top bit (0x00 -> 0x80, 0x7F -> 0xFF); type 12 copies unchanged.
TEST_F(TqAudioDecoderTest, SignedPcmBecomesUnsignedAndCopiesStayUnchanged)
{
    TqAudioDecoder decoder(host);
    ASSERT_EQ(decode(decoder, {0x00, 0x7F, 0x80, 0xFF}, 40), 4);
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 4),
              (std::vector<uint8_t>{0x80, 0xFF, 0x00, 0x7F}));
    ASSERT_EQ(decode(decoder, {0x00, 0x7F, 0x80}, 12), 3);
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 3), (std::vector<uint8_t>{0x00, 0x7F, 0x80}));
}

// Reads the output bytes as native-order 16-bit samples.
std::vector<int16_t> samples_of(const std::vector<uint8_t>& out, int32_t bytes)
{
    std::vector<int16_t> samples(bytes / 2);
    std::memcpy(samples.data(), out.data(), bytes);
    return samples;
}

// The low nibble decodes first: in 0xB3, code 3 gives 1000 + 300 = 1300, then 0xB (sign 8 plus 3)
// gives 1300 - 3 * 89 = 1033. In the second frame, code 7 saturates at 32767, then code 9 (sign
// plus 1) takes one step of 16, giving 32751.
TEST_F(TqAudioDecoderTest, FourBitAdpcmFollowsItsStepRule)
{
    TqAudioDecoder decoder(host);
    // Predictor 1000, step 100; codes 3 (+300, step 89), 0xB (-267, step 79).
    ASSERT_EQ(decode(decoder, {0xE8, 0x03, 0x64, 0x00, 0xB3}, 13), 4);
    EXPECT_EQ(samples_of(out, 4), (std::vector<int16_t>{1300, 1033}));
    // Step 20000 times 614 / 256 wraps to a negative 16-bit value, so the next step is 16.
    ASSERT_EQ(decode(decoder, {0x00, 0x00, 0x20, 0x4E, 0x97}, 13), 4);
    EXPECT_EQ(samples_of(out, 4), (std::vector<int16_t>{32767, 32751}));
}

// Script 3,5,0,2: 3 of 5 bytes consumed leaves {4,5} in front of {6,7,8}; all 5 are then consumed.
TEST_F(TqAudioDecoderTest, AacCarriesWhatTheLibraryLeftInFrontOfTheNextFrame)
{
    host.provide_libraries();
    TqAudioDecoder decoder(host);
    FakeLibraries::aac_consumed_script = {3, 5, 0, 2};
    EXPECT_EQ(decode(decoder, {1, 2, 3, 4, 5}, 26), 100); // 2 bytes carried
    EXPECT_EQ(decode(decoder, {6, 7, 8}, 26), 100);       // all consumed
    EXPECT_EQ(decode(decoder, {9, 10}, 26), 100);         // none consumed: dropped
    EXPECT_EQ(decode(decoder, {11}, 26), 100);
    const std::vector<std::vector<uint8_t>> expected = {{1, 2, 3, 4, 5}, {4, 5, 6, 7, 8}, {9, 10}, {11}};
    EXPECT_EQ(FakeLibraries::aac_inputs, expected);
}

// 4096 bytes minus 1 consumed leaves 4095; with the next frame that makes 8191, which is passed.
// 8190 left plus 4096 is 12286, which does not fit, so the third call sees only its own frame.
TEST_F(TqAudioDecoderTest, AacCarriedBytesThatWouldOverflowTheBufferAreDropped)
{
    host.provide_libraries();
    TqAudioDecoder decoder(host);
    FakeLibraries::aac_consumed_script = {1, 1, 1};
    decode(decoder, std::vector<uint8_t>(4096, 1), 26);
    decode(decoder, std::vector<uint8_t>(4096, 2), 26); // 4095 carried + 4096 still fit
    decode(decoder, std::vector<uint8_t>(4096, 3), 26);
    EXPECT_EQ(FakeLibraries::aac_inputs[1].size(), 8191u);
    EXPECT_EQ(FakeLibraries::aac_inputs[2], std::vector<uint8_t>(4096, 3));
}

// {1,2,3} with 1 consumed leaves 2 bytes carried; after CloseCodecs the next call gets only {4}.
TEST_F(TqAudioDecoderTest, AacHandleReopensAfterCloseCodecsWithAnEmptyBuffer)
{
    host.provide_libraries();
    TqAudioDecoder decoder(host);
    FakeLibraries::aac_consumed_script = {1, 1};
    decode(decoder, {1, 2, 3}, 26);
    decoder.CloseCodecs();
    decode(decoder, {4}, 26);
    EXPECT_EQ(FakeLibraries::aac_inputs[1], std::vector<uint8_t>{4});
}

// Types 15 and 20 share one AMR handle: amr_init runs once for both. Reset() calls amr_exit, and
// the next frame inits again.
TEST_F(TqAudioDecoderTest, AmrLoadsOnEveryFrameUntilFoundAndResetEndsTheHandle)
{
    TqAudioDecoder decoder(host);
    EXPECT_EQ(decode(decoder, {0x3C}, 15), -1);
    EXPECT_EQ(decode(decoder, {0x3C}, 20), -1);
    EXPECT_EQ(host.amr_loads, 2);
    host.provide_libraries();
    EXPECT_EQ(decode(decoder, {0x3C}, 15), 320);
    EXPECT_EQ(samples_of(out, 320)[159], 5);
    EXPECT_EQ(decode(decoder, {0x3C}, 20), 320);
    EXPECT_EQ(FakeLibraries::amr_inits, 1);
    decoder.Reset();
    EXPECT_EQ(FakeLibraries::amr_exits, 1);
    decode(decoder, {0x3C}, 15);
    EXPECT_EQ(FakeLibraries::amr_inits, 2);
}

// A kit frame of 80 mu-law codes: header word with bits 8-9 = 01, then 40 payload words.
std::vector<uint8_t> voice_frame(uint8_t code)
{
    // Bytes 0x00,0x01 form the little-endian word 0x0100, and 40 is the payload word count; 80
    // codes give 160 output bytes.
    std::vector<uint8_t> frame = {0x00, 0x01, 40, 0x00};
    frame.resize(4 + 80, code);
    return frame;
}

// Types 17 and 19 give the same samples until Reset(), after which type 19 decodes differently.
TEST_F(TqAudioDecoderTest, FirstVoiceFrameAfterResetFixesTheCodec)
{
    TqAudioDecoder decoder(host);
    const std::vector<uint8_t> frame = voice_frame(0x00);
    ASSERT_EQ(decode(decoder, frame, 17), 160);
    const std::vector<int16_t> as_mulaw = samples_of(out, 160);
    ASSERT_EQ(decode(decoder, frame, 19), 160); // still mu-law until Reset
    EXPECT_EQ(samples_of(out, 160), as_mulaw);
    decoder.Reset();
    decode(decoder, frame, 19);
    EXPECT_NE(samples_of(out, 160), as_mulaw);
    EXPECT_EQ(decode(decoder, {0x00, 0x02, 40, 0x00}, 17), 0); // header claims more than given
}

// Six codes give 24 bytes (12 samples); three codes, then Reset(), then three more must give the
// same 12 samples, so Reset() keeps this type's decoder state.
TEST_F(TqAudioDecoderTest, G721StateSurvivesReset)
{
    TqAudioDecoder whole(host);
    TqAudioDecoder split(host);
    const std::vector<uint8_t> codes = {0x12, 0x9A, 0x7F, 0x33, 0xE1, 0x48};
    decode(whole, codes, 28);
    const std::vector<int16_t> expected = samples_of(out, 24);
    decode(split, {codes.begin(), codes.begin() + 3}, 28);
    std::vector<int16_t> joined = samples_of(out, 12);
    split.Reset();
    decode(split, {codes.begin() + 3, codes.end()}, 28);
    const std::vector<int16_t> second = samples_of(out, 12);
    joined.insert(joined.end(), second.begin(), second.end());
    EXPECT_EQ(joined, expected);
}

} // namespace
} // namespace media
