// The stand-ins' libavcodec core on the host, under the sanitizers: the
// contract the engine's decoders rely on, and bad input without overruns.
#include "platform/kavrin/av_picture_decoder.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kWidth = 352;
constexpr int kHeight = 288;
// 352 x 288 luma plus two quarter-size chroma planes gives 152064 bytes.
constexpr size_t kPictureSize = kWidth * kHeight * 3 / 2;

Bytes fixture(const std::string& name)
{
    // Reads the whole file in binary; a file that cannot be opened gives an empty vector.
    std::ifstream file(std::string(KESTRIN_VIDEO_FIXTURES) + "/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The first access unit: everything before the second delimiter (00 00 00 01 09).
Bytes first_h264_unit(const Bytes& stream)
{
    // Starting at 4 passes over the delimiter at the stream's head; a NAL type of 9 in the low
    // five bits marks an access unit delimiter.
    for (size_t i = 4; i + 4 < stream.size(); ++i)
        if (stream[i] == 0 && stream[i + 1] == 0 && stream[i + 2] == 1 && (stream[i + 3] & 0x1F) == 9)
            return Bytes(stream.begin(), stream.begin() + i);
    // Without a second delimiter the whole stream is taken as one unit.
    return stream;
}

// Input in a buffer of exactly its size, so a read past it is caught.
standin::PictureResult decode_exact(standin::AvPictureDecoder& decoder, const Bytes& unit, uint8_t* out,
                                    int32_t& width, int32_t& height)
{
    std::unique_ptr<uint8_t[]> exact(new uint8_t[unit.size()]);
    std::copy(unit.begin(), unit.end(), exact.get());
    // width and height go in as the output buffer's size and come back as the picture's.
    return decoder.Decode(exact.get(), static_cast<int32_t>(unit.size()), out, &width, &height);
}

TEST(AvPictureDecoder, SizeChangeIsReportedBeforeAnyOutput)
{
    standin::AvPictureDecoder decoder;
    ASSERT_TRUE(decoder.Open(AV_CODEC_ID_H264));
    const Bytes unit = first_h264_unit(fixture("cif_ip.h264"));
    Bytes small(176 * 144 * 3 / 2, 0xAA);
    int32_t width = 176, height = 144;
    // The 176 x 144 buffer is too small for the CIF picture: SizeChanged gives the real size, and
    // the buffer keeps its 0xAA bytes.
    EXPECT_EQ(decode_exact(decoder, unit, small.data(), width, height), standin::PictureResult::SizeChanged);
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);
    EXPECT_EQ(small, Bytes(small.size(), 0xAA));
}

TEST(AvPictureDecoder, FirstPictureComesOutAtOnceInTightI420)
{
    standin::AvPictureDecoder decoder;
    ASSERT_TRUE(decoder.Open(AV_CODEC_ID_H264));
    Bytes picture(kPictureSize, 0);
    int32_t width = kWidth, height = kHeight;
    // The first key unit gives its picture from this one call.
    ASSERT_EQ(decode_exact(decoder, first_h264_unit(fixture("cif_ip.h264")), picture.data(), width, height),
              standin::PictureResult::Picture);
    // testsrc's top-left corner is its white-ish frame: neither plane stays zero.
    EXPECT_NE(picture[0], 0);
    // kWidth * kHeight is the offset of the first chroma byte.
    EXPECT_NE(picture[kWidth * kHeight], 0);
}

TEST(AvPictureDecoder, TruncatedAndCorruptUnitsFailWithoutOverrun)
{
    for (int codec : {AV_CODEC_ID_H264, AV_CODEC_ID_MPEG4}) {
        const Bytes stream = fixture(codec == AV_CODEC_ID_H264 ? "cif_ip.h264" : "cif_ip.m4v");
        standin::AvPictureDecoder decoder;
        ASSERT_TRUE(decoder.Open(codec));
        std::unique_ptr<uint8_t[]> picture(new uint8_t[kPictureSize]);
        // Cuts of 1 to 2000 bytes from the stream's start.
        for (size_t length : {size_t{1}, size_t{5}, size_t{40}, size_t{300}, size_t{2000}}) {
            Bytes unit(stream.begin(), stream.begin() + length);
            int32_t width = kWidth, height = kHeight;
            const standin::PictureResult truncated = decode_exact(decoder, unit, picture.get(), width, height);
            // Cut inside the headers there is no picture; a longer cut may be concealed into one.
            if (length <= 40)
                EXPECT_EQ(truncated, standin::PictureResult::Failure) << codec << " " << length;
            else
                EXPECT_TRUE(truncated == standin::PictureResult::Failure || truncated == standin::PictureResult::Picture)
                    << codec << " " << length;
            // XOR with 0x5A changes every byte, start codes included, and that unit must then
            // fail.
            for (auto& byte : unit)
                byte ^= 0x5A;
            // Width and height are reset, as the call before may have changed them.
            width = kWidth, height = kHeight;
            EXPECT_EQ(decode_exact(decoder, unit, picture.get(), width, height), standin::PictureResult::Failure)
                << codec << " " << length;
        }
    }
}

TEST(AvPictureDecoder, EmptyInputFails)
{
    standin::AvPictureDecoder decoder;
    ASSERT_TRUE(decoder.Open(AV_CODEC_ID_MPEG4));
    uint8_t out[16];
    int32_t width = kWidth, height = kHeight;
    // out also serves as the input pointer; with length 0 it holds no valid input bytes.
    EXPECT_EQ(decoder.Decode(out, 0, out, &width, &height), standin::PictureResult::Failure);
}

} // namespace
