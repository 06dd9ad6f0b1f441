// The engine's video decoders over the Kavrin and Ostrel stand-ins, against
// the pictures the host's libavcodec (the ffmpeg tool) decodes from the
// same streams.
#include "engine/media/h264_video_decoder.h"
#include "engine/media/mpeg4_decoder.h"
#include "tests/engine/decoders_win32/access_units.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

namespace {

using decoder_test::Bytes;

constexpr int kWidth = 352;
constexpr int kHeight = 288;
// For 352 x 288 this is 152064 bytes.
constexpr size_t kPictureSize = kWidth * kHeight * 3 / 2;
constexpr int kTailBytes = 4; // the play graph keeps 4 zero bytes after a frame

const std::string kData = KESTRIN_DECODER_TEST_DATA;

// Each unit decoded from its own buffer with only the 4 bytes of zeros after
// it that the engine guarantees.
int32_t DecodeUnit(media::IDecode& decoder, const Bytes& unit, Bytes& picture)
{
    // Each unit gets its own buffer, so the decoder can see only the guaranteed tail and not the
    // next unit; the length passed leaves the tail out.
    Bytes framed(unit);
    framed.resize(unit.size() + kTailBytes, 0);
    return decoder.Decode(framed.data(), static_cast<int32_t>(unit.size()), picture.data(), 0, 0);
}

// The unit, picture buffer and result of one decode run on another thread.
struct ThreadDecode
{
    media::H264VideoDecoder* decoder;
    const Bytes* unit;
    Bytes* picture;
    int32_t result;
};

// Runs DecodeUnit on a new thread to test which thread the decoder accepts.
DWORD WINAPI decode_on_thread(void* context)
{
    auto* call = static_cast<ThreadDecode*>(context);
    call->result = DecodeUnit(*call->decoder, *call->unit, *call->picture);
    return 0;
}

// The libraries are found beside the engine library, so it must be loaded.
class DecoderTest : public testing::Test
{
  protected:
    // This runs once per suite, before any decoder opens.
    static void SetUpTestSuite() { ASSERT_NE(LoadLibraryA("Morvant.dll"), nullptr); }

    static void ExpectPictures(media::IDecode& decoder, const std::vector<Bytes>& units,
                               const std::vector<Bytes>& expected)
    {
        // Each unit must yield exactly one picture.
        ASSERT_EQ(units.size(), expected.size());
        Bytes picture(kPictureSize);
        for (size_t i = 0; i < units.size(); ++i) {
            // A positive result means a picture was written; the buffer is then compared whole,
            // byte for byte.
            ASSERT_GT(DecodeUnit(decoder, units[i], picture), 0) << "unit " << i;
            EXPECT_TRUE(picture == expected[i]) << "picture " << i << " differs";
        }
    }

    // The H.264 stream is split at access-unit delimiters.
    static std::vector<Bytes> H264Units()
    {
        return decoder_test::h264_access_units(decoder_test::read_file(kData + "/cif_ip.h264"));
    }
    static std::vector<Bytes> Mpeg4Units()
    {
        return decoder_test::mpeg4_units(decoder_test::read_file(kData + "/cif_ip.m4v"));
    }
    // The reference file is named after the stream, for example cif_ip.h264.yuv.
    static std::vector<Bytes> Pictures(const std::string& stream)
    {
        return decoder_test::read_pictures(kData + "/" + stream + ".yuv", kWidth, kHeight);
    }

    // Configured smaller than the stream: the size change comes first, with
    // nothing written; after the play graph's reset and new size the
    // pictures follow from the start.
    static void ExpectSizeChangeFirst(media::IDecode& decoder, const std::vector<Bytes>& units,
                                      const std::vector<Bytes>& expected)
    {
        // 176 x 144 is smaller than the stream's 352 x 288.
        decoder.SetSize(176, 144);
        // The 0xAA fill would show any write into the buffer.
        Bytes picture(kPictureSize, 0xAA);
        EXPECT_EQ(DecodeUnit(decoder, units[0], picture), -2);
        EXPECT_EQ(decoder.GetWidth(), kWidth);
        EXPECT_EQ(decoder.GetHeight(), kHeight);
        EXPECT_EQ(picture, Bytes(kPictureSize, 0xAA));
        // Reset and the stream's own size must come before decoding restarts at unit 0.
        EXPECT_EQ(decoder.Reset(), 0);
        decoder.SetSize(kWidth, kHeight);
        ExpectPictures(decoder, units, expected);
    }
};

TEST_F(DecoderTest, H264PicturesMatchLibavcodec)
{
    media::H264VideoDecoder decoder;
    ASSERT_EQ(decoder.Open(), 0);
    decoder.SetSize(kWidth, kHeight);
    ExpectPictures(decoder, H264Units(), Pictures("cif_ip.h264"));
    EXPECT_EQ(decoder.Close(), 0);
}

TEST_F(DecoderTest, H264SizeChangeIsReportedBeforeAnyPicture)
{
    media::H264VideoDecoder decoder;
    ASSERT_EQ(decoder.Open(), 0);
    ExpectSizeChangeFirst(decoder, H264Units(), Pictures("cif_ip.h264"));
    decoder.Close();
}

TEST_F(DecoderTest, Mpeg4PicturesMatchLibavcodec)
{
    media::Mpeg4Decoder decoder;
    ASSERT_EQ(decoder.Open(0, nullptr), 0);
    ExpectPictures(decoder, Mpeg4Units(), Pictures("cif_ip.m4v"));
    EXPECT_EQ(decoder.Close(), 0);
}

TEST_F(DecoderTest, Mpeg4SizeChangeIsReportedBeforeAnyPicture)
{
    media::Mpeg4Decoder decoder;
    ASSERT_EQ(decoder.Open(0, nullptr), 0);
    ExpectSizeChangeFirst(decoder, Mpeg4Units(), Pictures("cif_ip.m4v"));
    decoder.Close();
}

TEST_F(DecoderTest, H264CorruptUnitFailsAndTheNextKeyFrameDecodes)
{
    const auto units = H264Units();
    const auto expected = Pictures("cif_ip.h264");
    media::H264VideoDecoder decoder;
    ASSERT_EQ(decoder.Open(), 0);
    decoder.SetSize(kWidth, kHeight);
    Bytes picture(kPictureSize);
    // The first eighth of unit 0 and six bytes of unit 1 must each give no picture.
    Bytes garbage(units[0].begin(), units[0].begin() + units[0].size() / 8);
    EXPECT_LE(DecodeUnit(decoder, garbage, picture), 0);
    const Bytes truncated(units[1].begin(), units[1].begin() + 6);
    EXPECT_LE(DecodeUnit(decoder, truncated, picture), 0);
    // Unit 6 must decode to exactly its reference picture without units 1 to 5 before it.
    ASSERT_GT(DecodeUnit(decoder, units[6], picture), 0);
    EXPECT_TRUE(picture == expected[6]);
    decoder.Close();
}

TEST_F(DecoderTest, H264SecondThreadIsRefusedUntilReset)
{
    const auto units = H264Units();
    media::H264VideoDecoder decoder;
    ASSERT_EQ(decoder.Open(), 0);
    decoder.SetSize(kWidth, kHeight);
    Bytes picture(kPictureSize);
    // This first decode binds the decoder to the test thread.
    ASSERT_GT(DecodeUnit(decoder, units[0], picture), 0);
    // Both thread runs share this record and overwrite its result.
    ThreadDecode call{&decoder, &units[0], &picture, 0};
    auto onOtherThread = [&] {
        HANDLE thread = CreateThread(nullptr, 0, decode_on_thread, &call, 0, nullptr);
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
        return call.result;
    };
    EXPECT_EQ(onOtherThread(), -1);
    ASSERT_EQ(decoder.Reset(), 0);
    // After Reset the next thread to decode takes the instance, so the test thread is refused
    // afterwards.
    EXPECT_GT(onOtherThread(), 0);
    EXPECT_EQ(DecodeUnit(decoder, units[0], picture), -1);
    decoder.Close();
}

TEST_F(DecoderTest, Mpeg4UserDataCarriesTheStreamText)
{
    const auto units = Mpeg4Units();
    media::Mpeg4Decoder decoder;
    ASSERT_EQ(decoder.Open(0, nullptr), 0);
    Bytes picture(kPictureSize);
    ASSERT_GT(DecodeUnit(decoder, units[0], picture), 0);
    // Sub-operation 2 fills the text buffer the record points to; the stream text must start with
    // "Lavc".
    char text[kMpeg4UserDataTextSize] = {};
    Mpeg4UserDataRecord record = {};
    record.text = text;
    EXPECT_EQ(decoder.UserDataOp(2, &record), 0);
    EXPECT_EQ(std::string(text).substr(0, 4), "Lavc");
    EXPECT_EQ(decoder.UserDataOp(3, nullptr), 0);
    decoder.Close();
}

TEST_F(DecoderTest, Mpeg4CorruptUnitFails)
{
    const auto units = Mpeg4Units();
    media::Mpeg4Decoder decoder;
    ASSERT_EQ(decoder.Open(0, nullptr), 0);
    Bytes picture(kPictureSize);
    // Five bytes of unit 0 must give exactly -1.
    const Bytes truncated(units[0].begin(), units[0].begin() + 5);
    EXPECT_EQ(DecodeUnit(decoder, truncated, picture), -1);
    decoder.Close();
}

} // namespace
