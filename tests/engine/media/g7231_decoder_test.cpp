/*
 * Tests the G.723.1 decoder's C interface: creation and destruction, null handling, decoding only
 * the first frame in a buffer, and concealment of untransmitted, damaged and lost frames. The
 * Decoder wrapper owns one state and copies each frame into a heap buffer of exactly the given
 * length. It checks that every call succeeds, reports 480 bytes and writes no more than 240
 * samples. The concealment tests first feed frames 0 to 19 of the phrase fixture to build speech
 * history. They then compare frame 20 decoded in different damaged forms.
 */
#include "engine/media/g7231_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "tests/engine/media/speech_fixture.h"

namespace {

// Size of one high-rate frame; phrase_frames cuts the fixture into pieces of this size.
constexpr size_t kHighRateBytes = 24;

using Samples = std::vector<int16_t>;

class Decoder
{
  public:
    Decoder() { EXPECT_EQ(G7231DecoderCreate(&state_), 0); }
    ~Decoder() { G7231DecoderDestroy(&state_); }

    // Decodes from a heap copy of exactly `length` bytes, so that ASan sees any read past it.
    Samples decode(const std::vector<uint8_t>& bytes, size_t length)
    {
        // At least one byte is allocated, so a zero length still passes a valid pointer.
        std::unique_ptr<uint8_t[]> exact(new uint8_t[std::max<size_t>(length, 1)]);
        std::copy(bytes.begin(), bytes.begin() + std::min(length, bytes.size()), exact.get());
        // One extra sample filled with 0x5A5A serves as a sentinel for writes past the frame.
        Samples out(kG7231FrameSamples + 1, 0x5A5A);
        int32_t out_bytes = 0;
        EXPECT_EQ(G7231DecodeFrame(state_, exact.get(), out.data(), static_cast<int32_t>(length), &out_bytes),
                  0);
        EXPECT_EQ(out_bytes, 480);
        EXPECT_EQ(out.back(), 0x5A5A) << "wrote past 240 samples";
        out.pop_back();
        return out;
    }

    Samples decode(const std::vector<uint8_t>& frame) { return decode(frame, frame.size()); }

  private:
    G7231DecoderState* state_ = nullptr;
};

std::vector<std::vector<uint8_t>> phrase_frames()
{
    const std::vector<uint8_t> stream = read_speech_fixture("phrase.g7231");
    std::vector<std::vector<uint8_t>> frames;
    // Cuts the fixture into 24-byte frames, so every frame in it is taken as high rate; a trailing
    // partial frame is dropped.
    for (size_t at = 0; at + kHighRateBytes <= stream.size(); at += kHighRateBytes) {
        frames.emplace_back(stream.begin() + at, stream.begin() + at + kHighRateBytes);
    }
    return frames;
}

int peak(const Samples& samples)
{
    int largest = 0;
    for (int16_t sample : samples) {
        largest = std::max(largest, std::abs(int{sample}));
    }
    return largest;
}

TEST(G7231Decoder, CreateAndDestroyManageThePointer)
{
    G7231DecoderState* state = nullptr;
    ASSERT_EQ(G7231DecoderCreate(&state), 0);
    EXPECT_NE(state, nullptr);
    EXPECT_EQ(G7231DecoderDestroy(&state), 0);
    EXPECT_EQ(state, nullptr);
    // Destroying the now null pointer again fails with -1, as does a null address or a null create
    // target.
    EXPECT_EQ(G7231DecoderDestroy(&state), -1);
    EXPECT_EQ(G7231DecoderDestroy(nullptr), -1);
    EXPECT_EQ(G7231DecoderCreate(nullptr), -1);
}

TEST(G7231Decoder, NoDecoderMeansNothingWritten)
{
    const uint8_t frame[1] = {0x03};
    int16_t out = 0x1234;
    int32_t out_bytes = 7;
    // A null decoder fails without touching either the samples or the byte count.
    EXPECT_EQ(G7231DecodeFrame(nullptr, frame, &out, 1, &out_bytes), -1);
    EXPECT_EQ(out, 0x1234);
    EXPECT_EQ(out_bytes, 7);
}

TEST(G7231Decoder, OnlyTheFirstFrameOfTheDataIsDecoded)
{
    const std::vector<std::vector<uint8_t>> frames = phrase_frames();
    std::vector<uint8_t> three;
    for (int i = 10; i < 13; ++i) {
        three.insert(three.end(), frames[i].begin(), frames[i].end());
    }
    Decoder whole_buffer;
    Decoder single_frame;
    // Both decoders are fresh, so equal output means the two frames after the first were ignored.
    EXPECT_EQ(whole_buffer.decode(three), single_frame.decode(frames[10]));
}

TEST(G7231Decoder, UntransmittedFrameAfterCreationIsNearSilence)
{
    Decoder decoder;
    // The one-byte frame 0x03 is untransmitted; with no history the output must peak below 64.
    EXPECT_LT(peak(decoder.decode({0x03})), 64);
}

// A frame that cannot be decoded as sent stands in for a lost one: after speech
// it is concealed from the speech before it.
TEST(G7231Decoder, DamagedFramesAreConcealedAlike)
{
    const std::vector<std::vector<uint8_t>> frames = phrase_frames();
    std::vector<uint8_t> forbidden_lag = frames[20];
    // The index spans the top six bits of byte 3 and the lowest bit of byte 4, so both bytes are
    // set.
    forbidden_lag[3] |= 0xFC; // first pitch lag index (bits 26-32) = 127
    forbidden_lag[4] |= 0x01;
    struct Case
    {
        const char* what;
        std::vector<uint8_t> frame;
        size_t length;
    };
    // Each case must reproduce the reference exactly: an out-of-range lag, short frames, no bytes,
    // and a SID frame one byte short all count as damaged.
    const Case cases[] = {
        {"pitch lag index above 123", forbidden_lag, kHighRateBytes},
        {"23 of 24 bytes", frames[20], 23},
        {"1 of 24 bytes", frames[20], 1},
        {"no bytes", frames[20], 0},
        {"SID frame of 3 bytes", {0x56, 0x34, 0x12}, 3},
    };
    Samples reference;
    {
        Decoder decoder;
        for (int i = 0; i < 20; ++i) {
            decoder.decode(frames[i]);
        }
        // The reference is frame 20 cut to one byte, itself a damaged frame, after the same 20
        // frames of history.
        reference = decoder.decode(frames[20], 1);
        EXPECT_GT(peak(reference), 0) << "concealment repeats the speech before it";
    }
    for (const Case& c : cases) {
        // A fresh decoder per case, given the same history, so each case starts from the
        // reference's state.
        Decoder decoder;
        for (int i = 0; i < 20; ++i) {
            decoder.decode(frames[i]);
        }
        EXPECT_EQ(decoder.decode(c.frame, c.length), reference) << c.what;
    }
}

// In silence a damaged frame carries on the comfort noise like an untransmitted one.
TEST(G7231Decoder, DamagedFrameDuringSilenceCountsAsUntransmitted)
{
    const std::vector<uint8_t> sid = {0x56, 0x34, 0x12, 0x2A};
    Decoder damaged;
    Decoder untransmitted;
    // Both decoders first get the same complete SID frame, so they enter comfort noise from the
    // same state.
    EXPECT_EQ(damaged.decode(sid), untransmitted.decode(sid));
    // Five bytes of a 24-byte frame make a damaged frame; during silence it must match the
    // untransmitted frame 0x03.
    EXPECT_EQ(damaged.decode(phrase_frames()[20], 5), untransmitted.decode({0x03}));
}

TEST(G7231Decoder, ConcealmentFadesToSilenceAfterThreeLostFrames)
{
    const std::vector<std::vector<uint8_t>> frames = phrase_frames();
    Decoder decoder;
    for (int i = 0; i < 20; ++i) {
        decoder.decode(frames[i]);
    }
    Samples last;
    // Eight empty frames in a row; only the last is checked, after concealment has faded.
    for (int lost = 0; lost < 8; ++lost) {
        last = decoder.decode(frames[20], 0);
    }
    EXPECT_LT(peak(last), 64);
    // A good frame after the losses must bring back nonzero output.
    EXPECT_GT(peak(decoder.decode(frames[21])), 0) << "speech resumes with the next good frame";
}

} // namespace
