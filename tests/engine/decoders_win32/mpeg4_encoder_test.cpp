// Ostrel's encoder entry, driven with the AVI writer's settings; what it
// writes must decode again through the engine's MPEG-4 decoder.
#include "engine/media/mpeg4_decoder.h"
#include "platform/ostrel/ostrel.h"
#include "tests/engine/decoders_win32/access_units.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

using decoder_test::Bytes;
using EncoreFunction = int(__cdecl*)(void*, int32_t, void*, void*);

constexpr int kWidth = 352;
constexpr int kHeight = 288;
// For 352 x 288 this is 152064 bytes.
constexpr size_t kPictureSize = kWidth * kHeight * 3 / 2;

// Gives the mean absolute difference per byte; b must be at least as long as a.
double mean_difference(const Bytes& a, const Bytes& b)
{
    long long sum = 0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += std::abs(a[i] - b[i]);
    return static_cast<double>(sum) / static_cast<double>(a.size());
}

TEST(Mpeg4Encoder, EncodedPicturesDecodeBackCloseToTheOriginal)
{
    // The engine library is loaded first, so the decoder finds its libraries beside it.
    ASSERT_NE(LoadLibraryA("Morvant.dll"), nullptr);
    HMODULE ostrel = LoadLibraryA("Ostrel.dll");
    ASSERT_NE(ostrel, nullptr);
    auto encore =
        reinterpret_cast<EncoreFunction>(reinterpret_cast<void*>(GetProcAddress(ostrel, "xvid_encore_dll")));
    ASSERT_NE(encore, nullptr);

    // The first two fields are the width and height; the last one, the handle, is left null for
    // create to fill.
    Mpeg4EncoderSetup setup = {kWidth, kHeight, 1, 25, 900000, 16, 100, 100, 32, 2, 25, nullptr};
    ASSERT_EQ(encore(nullptr, kMpeg4EncoderCreate, &setup, nullptr), 0);
    ASSERT_NE(setup.handle, nullptr);

    media::Mpeg4Decoder decoder;
    ASSERT_EQ(decoder.Open(nullptr, nullptr), 0);
    const auto pictures = decoder_test::read_pictures(
        std::string(KESTRIN_DECODER_TEST_DATA) + "/cif_ip.m4v.yuv", kWidth, kHeight);
    // Both buffers are reused for every picture.
    Bytes bitstream(kMpeg4BitstreamCapacity), decoded(kPictureSize);
    for (size_t i = 0; i < 3; ++i) {
        // The encoder gets a copy, so the expected picture stays untouched.
        Bytes image = pictures[i];
        Mpeg4EncoderFrame frame = {};
        frame.flags = 0x10;
        frame.bitstream = bitstream.data();
        // The encoder overwrites -1 with the coded byte count, which must come back positive.
        frame.length = -1;
        frame.image = image.data();
        frame.colourSpace = kMpeg4EncoderColourI420;
        frame.quantiser = 3;
        // -1 goes in; the encoder writes back 1 for the first picture and 0 for the others.
        frame.intra = -1;
        Mpeg4EncoderResult result = {};
        ASSERT_EQ(encore(setup.handle, kMpeg4Encode, &frame, &result), 0);
        EXPECT_EQ(frame.intra, i == 0 ? 1 : 0) << "picture " << i;
        ASSERT_GT(frame.length, 0);
        Bytes coded(bitstream.begin(), bitstream.begin() + frame.length);
        // Appends the four zero bytes the engine guarantees after a frame; the length passed to
        // Decode leaves them out.
        coded.resize(coded.size() + 4, 0);
        ASSERT_EQ(decoder.Decode(coded.data(), frame.length, decoded.data(), 0, 0), 1) << "picture " << i;
        // The encoding is lossy, so an average error under 3 per byte is accepted.
        EXPECT_LT(mean_difference(decoded, pictures[i]), 3.0) << "picture " << i;
    }
    EXPECT_EQ(encore(setup.handle, kMpeg4EncoderDestroy, nullptr, nullptr), 0);
    decoder.Close();
}

TEST(Mpeg4Encoder, BadSetUpCreatesNoEncoder)
{
    HMODULE ostrel = LoadLibraryA("Ostrel.dll");
    auto encore =
        reinterpret_cast<EncoreFunction>(reinterpret_cast<void*>(GetProcAddress(ostrel, "xvid_encore_dll")));
    // A zero width must fail create and leave the handle null; an encode without a handle must
    // fail too.
    Mpeg4EncoderSetup setup = {0, kHeight, 1, 25, 900000, 16, 100, 100, 32, 2, 25, nullptr};
    EXPECT_NE(encore(nullptr, kMpeg4EncoderCreate, &setup, nullptr), 0);
    EXPECT_EQ(setup.handle, nullptr);
    EXPECT_NE(encore(nullptr, kMpeg4Encode, nullptr, nullptr), 0);
}

} // namespace
