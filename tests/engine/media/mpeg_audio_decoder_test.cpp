/*
 * Tests the MPEG audio path of TqAudioDecoder: first libmad's fixed-point to 16-bit sample
 * conversion, then how the decoder collects input across calls, fed uneven slices of a
 * twelve-frame layer II fixture and compared with libavcodec's mp2 decoder to within two units per
 * sample. The decoder runs on a host that loads no AAC or AMR entry points and runs each contained
 * call in place.
 */
#include "engine/media/mpeg_audio_decoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "engine/media/tq_audio_decoder.h"
#include "tests/engine/media/avcodec_oracle.h"
#include "tests/engine/media/speech_fixture.h"

namespace media {
namespace {

TEST(MadSampleConversion, RoundsAndClampsTheFixedPointRange)
{
    // With libmad's 28 fraction bits one output step is 2^13 input units (MAD_F_ONE / 2 gives
    // 16384): 4096 is half a step and rounds up while 4095 rounds down, −4097 rounds to −1,
    // MAD_F_ONE would be 32768 and clamps to 32767, and anything at or below −MAD_F_ONE gives
    // −32768.
    const struct
    {
        mad_fixed_t in;
        int16_t out;
    } cases[] = {
        {0, 0},
        {4095, 0},
        {4096, 1},
        {MAD_F_ONE / 2, 16384},
        {MAD_F_ONE, 32767},
        {-MAD_F_ONE, -32768},
        {-2 * MAD_F_ONE, -32768},
        {-4097, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mad_sample_to_pcm16(c.in), c.out) << c.in;
}

// Every AAC and AMR entry point is value-initialised, run_contained calls straight through and
// reports success, and debug text is dropped.
class NoLibraries : public AudioDecoderHost
{
  public:
    AacEntryPoints aac{};
    AmrEntryPoints amr{};
    const AacEntryPoints& load_aac() override { return aac; }
    const AmrEntryPoints& load_amr() override { return amr; }
    bool run_contained(void (*call)(void*), void* context) override
    {
        call(context);
        return true;
    }
    void write_debug_text(const char*) override {}
};

constexpr int32_t kFrameBytes = 192; // 48 kHz mono layer II at 64 kbit/s
constexpr int32_t kFramePcmBytes = 1152 * 2;

// The fixture is twelve 192-byte frames; each step hands the decoder a slice of it.
TEST(MpegAudioCollection, DecodesFramesUntilTooFewBytesRemainAndNeverPassesItsOutputArea)
{
    const std::vector<uint8_t> stream = read_speech_fixture("phrase.mp2");
    ASSERT_EQ(stream.size(), 12u * kFrameBytes);
    std::vector<std::vector<uint8_t>> packets;
    for (size_t at = 0; at < stream.size(); at += kFrameBytes)
        packets.emplace_back(stream.begin() + at, stream.begin() + at + kFrameBytes);
    const std::vector<int16_t> expected = oracle_decode("mp2", packets);

    NoLibraries host;
    TqAudioDecoder decoder(host);
    std::vector<uint8_t> out(16384);
    std::vector<int16_t> decoded;
    size_t at = 0;
    // Appends as many samples as the call reports; out is reused each time, so only the reported
    // bytes are read.
    auto decode_next = [&](std::vector<uint8_t> frame) {
        const int32_t bytes =
            decoder.Decode(frame.data(), static_cast<int32_t>(frame.size()), out.data(), kAudioMpeg, 16);
        const auto* pcm = reinterpret_cast<const int16_t*>(out.data());
        decoded.insert(decoded.end(), pcm, pcm + bytes / 2);
        return bytes;
    };
    // Slices follow one another through the stream because at advances by each length taken.
    auto take = [&](size_t n) {
        std::vector<uint8_t> slice(stream.begin() + at, stream.begin() + at + n);
        at += n;
        return slice;
    };

    EXPECT_EQ(decode_next(take(300)), 0);                   // waiting for 576 bytes
    EXPECT_EQ(decode_next(take(300)), kFramePcmBytes);      // frame 1; 408 bytes wait
    EXPECT_EQ(decode_next(take(1152)), 4 * kFramePcmBytes); // frames 2-5 fill the output area
    // By now 1752 of the 2304 bytes are taken; the last 552 are padded with zeros to 576, the
    // amount the first call waits for.
    std::vector<uint8_t> last = take(stream.size() - at);
    last.resize(576, 0);
    EXPECT_EQ(decode_next(last), 4 * kFramePcmBytes); // frames 6-9, none lost at the stop

    ASSERT_EQ(decoded.size(), 9u * 1152);
    int worst = 0;
    // Only the first nine frames of libavcodec's twelve are compared, as many as the decoder gave.
    for (size_t i = 0; i < decoded.size(); ++i)
        worst = std::max(worst, std::abs(decoded[i] - expected[i]));
    EXPECT_LE(worst, 2);
}

TEST(MpegAudioCollection, OverfullCollectionAndUndecodableBytesGiveNothing)
{
    NoLibraries host;
    TqAudioDecoder decoder(host);
    std::vector<uint8_t> out(16384);
    const std::vector<uint8_t> zeros(600, 0);
    // Zeros hold no MPEG frame sync, so no call yields samples, whether the bytes collected stay
    // under the collection size or pass it.
    EXPECT_EQ(decoder.Decode(zeros.data(), 600, out.data(), kAudioMpeg, 16), 0);
    EXPECT_EQ(decoder.Decode(zeros.data(), 500, out.data(), kAudioMpeg, 16), 0);
    EXPECT_EQ(decoder.Decode(zeros.data(), 1153, out.data(), kAudioMpeg, 16), 0);
}

} // namespace
} // namespace media
