// The video decoders over scripted libraries that fault on request. This
// test sits with them in a folder named in upper case, beside a stand-in
// engine library named "MORVANT.DLL": the libraries are still found.
#include "engine/media/h264_video_decoder.h"
#include "engine/media/mpeg4_decoder.h"
#include "tests/engine/decoders_win32/test_port_quality.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The scripted Kavrin's mode words (param4).
constexpr int32_t kAccessViolation = 0;
// These modes go in as Decode's fourth argument and select what the scripted library does.
constexpr int32_t kDivideByZero = 1;
constexpr int32_t kFieldPicture = 2;
constexpr int32_t kNewSize = 3;
constexpr int32_t kNoPicture = 4;

struct ThreadDecode
{
    media::H264VideoDecoder* decoder;
    int32_t result;
};

// Runs on a fresh thread, which is never the instance's first decoding thread, so -1 shows a
// refusal and 0 shows the instance was restarted.
DWORD WINAPI decode_without_picture(void* context)
{
    auto* call = static_cast<ThreadDecode*>(context);
    uint8_t input[4] = {}, out[64] = {};
    call->result = call->decoder->Decode(input, 4, out, kNoPicture, 0);
    return 0;
}

class FaultTest : public testing::Test
{
  protected:
    // The engine library must be loaded so that the decoders find the scripted libraries beside
    // it, even under this upper-case name.
    static void SetUpTestSuite() { ASSERT_NE(LoadLibraryA("MORVANT.DLL"), nullptr); }

    void SetUp() override
    {
        // Resets the shared quality that the post-processing test changes, so no case carries over
        // into the next test.
        decoder_test::g_picture_quality = 0;
        ASSERT_EQ(h264_.Open(), 0);
        ASSERT_EQ(mpeg4_.Open(&decoder_test::g_port_quality, nullptr), 0);
    }
    void TearDown() override
    {
        h264_.Close();
        mpeg4_.Close();
    }

    // Calls a parameterless export of the already loaded Ostrel image, which the MPEG-4 decoder
    // drives. Its counters therefore show only MPEG-4 calls.
    template <typename Result> static Result fake(const char* name)
    {
        using Function = Result (*)();
        return reinterpret_cast<Function>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ostrel.dll"), name)))();
    }

    media::H264VideoDecoder h264_;
    media::Mpeg4Decoder mpeg4_;
};

TEST_F(FaultTest, ProcessorExceptionsInsideTheH264LibraryBecomeFailures)
{
    // A 4 x 4 frame is 16 + 4 + 4 = 24 bytes.
    h264_.SetSize(4, 4);
    Bytes input(16, 1), out(24);
    // Both processor exceptions must come back as -1, and Reset must still succeed afterwards.
    for (int32_t mode : {kAccessViolation, kDivideByZero})
        EXPECT_EQ(h264_.Decode(input.data(), 16, out.data(), mode, 0), -1) << "mode " << mode;
    EXPECT_EQ(h264_.Reset(), 0);
}

TEST_F(FaultTest, AccessViolationInsideTheMpeg4LibraryBecomesFailure)
{
    // The input starts with 0, so the scripted decode faults.
    Bytes input(16, 0), out(352 * 288 * 3 / 2);
    EXPECT_EQ(mpeg4_.Decode(input.data(), 16, out.data(), 0, 0), -1);
    EXPECT_EQ(mpeg4_.Reset(), 0);
}

TEST_F(FaultTest, TwoFieldPicturesAreWovenIntoOneFrame)
{
    h264_.SetSize(4, 4);
    // Two 4 x 2 fields: Y 8 bytes, U 2, V 2 each.
    Bytes input;
    // The first field holds 1..12 and the second 101..112, 12 bytes each, because the library
    // halves the height from 4 to 2.
    for (uint8_t i = 1; i <= 12; ++i)
        input.push_back(i);
    for (uint8_t i = 101; i <= 112; ++i)
        input.push_back(i);
    Bytes out(24);
    // The return is one field's size as the library gives it, although 24 bytes are woven.
    EXPECT_EQ(h264_.Decode(input.data(), 24, out.data(), kFieldPicture, 0), 12);
    EXPECT_THAT(out, testing::ElementsAre(1, 2, 3, 4, 101, 102, 103, 104, 5, 6, 7, 8, 105, 106, 107, 108, // Y
                                          9, 10, 109, 110,                                                // U
                                          11, 12, 111, 112));                                             // V
}

TEST_F(FaultTest, AFieldThatUsesTheWholeInputIsReturnedUnwoven)
{
    h264_.SetSize(4, 4);
    // After the first 12 bytes no second field is left, so only one field is copied and the rest
    // of out stays zero.
    Bytes input(12, 7), out(24, 0);
    EXPECT_EQ(h264_.Decode(input.data(), 12, out.data(), kFieldPicture, 0), 12);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 12), input);
    EXPECT_EQ(Bytes(out.begin() + 12, out.end()), Bytes(12, 0));
}

TEST_F(FaultTest, FieldsOfFramesTooLargeOrNegativeAreNotWoven)
{
    Bytes input(48, 7), out(24, 0);
    // The library computes (-4) x (-2) x 3 / 2 = 12, so 12 comes back unwoven.
    h264_.SetSize(-4, -4);
    EXPECT_EQ(h264_.Decode(input.data(), 48, out.data(), kFieldPicture, 0), 12);
    h264_.SetSize(1024, 1024);
    Bytes large(1024 * 1024 * 3 / 2 + 16, 7), largeOut(1024 * 1024 * 3 / 2);
    // A 1024 x 512 field is 786432 bytes, and that single field's size is what comes back.
    const int32_t field = 1024 * 512 * 3 / 2;
    EXPECT_EQ(
        h264_.Decode(large.data(), static_cast<int32_t>(large.size()), largeOut.data(), kFieldPicture, 0),
        field);
}

// The owner thread shows whether SetSize restarted the instance.
TEST_F(FaultTest, SetSizeRestartsOnlyForANewSize)
{
    auto decodeOnOtherThread = [this] {
        ThreadDecode call{&h264_, 1};
        HANDLE thread = CreateThread(nullptr, 0, decode_without_picture, &call, 0, nullptr);
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
        return call.result;
    };
    h264_.SetSize(4, 4);
    uint8_t input[4] = {}, out[64] = {};
    // The first Decode binds the instance to this thread, so the next call from another thread
    // gets -1.
    ASSERT_EQ(h264_.Decode(input, 4, out, kNoPicture, 0), 0);
    EXPECT_EQ(decodeOnOtherThread(), -1);
    // The same size again does not restart the instance, so the other thread is still refused.
    h264_.SetSize(4, 4);
    EXPECT_EQ(decodeOnOtherThread(), -1);
    // A new size restarts the instance, and the other thread gets kNoPicture's 0.
    h264_.SetSize(8, 4);
    EXPECT_EQ(decodeOnOtherThread(), 0);
}

TEST_F(FaultTest, H264SizeChangeAndNoPictureAreReportedAsTheLibraryGivesThem)
{
    h264_.SetSize(4, 4);
    Bytes input(16, 1), out(24);
    EXPECT_EQ(h264_.Decode(input.data(), 16, out.data(), kNoPicture, 0), 0);
    // The library sets 64 x 48 and returns -2; the decoder passes -2 on and reports the new size.
    EXPECT_EQ(h264_.Decode(input.data(), 16, out.data(), kNewSize, 0), -2);
    EXPECT_EQ(h264_.GetWidth(), 64);
    EXPECT_EQ(h264_.GetHeight(), 48);
}

TEST_F(FaultTest, UserDataFollowsItsSwitch)
{
    // The counter lives in the loaded library for the whole process, so the test compares it
    // against a baseline.
    const int32_t before = fake<int32_t>("fake_user_data_calls");
    EXPECT_EQ(mpeg4_.UserDataOp(2, nullptr), 0) << "a fault inside the library gives 0";
    EXPECT_EQ(fake<int32_t>("fake_user_data_calls"), before + 1);
    // Sub-operation 0 switches user data off; the count shows one library call across these three
    // calls.
    EXPECT_EQ(mpeg4_.UserDataOp(0, nullptr), 0);
    EXPECT_EQ(mpeg4_.UserDataOp(2, nullptr), 0);
    EXPECT_EQ(mpeg4_.UserDataOp(3, nullptr), 0);
    EXPECT_EQ(fake<int32_t>("fake_user_data_calls"), before + 2) << "no call while switched off";
    EXPECT_EQ(mpeg4_.UserDataOp(4, nullptr), -1);
    // Open switches it back on.
    EXPECT_EQ(mpeg4_.Open(&decoder_test::g_port_quality, nullptr), 0);
    EXPECT_EQ(mpeg4_.UserDataOp(3, nullptr), 0);
    // Reopening and sub-operation 3 together add three library calls.
    EXPECT_EQ(fake<int32_t>("fake_user_data_calls"), before + 5);
}

TEST_F(FaultTest, PostProcessingFollowsPictureQualityUpTo704x576)
{
    struct Case
    {
        int32_t width, height;
        uint32_t quality;
        int32_t flags;
    };
    // Quality 1 at 720 x 576 yields flags 6, while quality 0 or the 800 x 600 size yields 0.
    for (const Case& c : {Case{720, 576, 1, 6}, Case{720, 576, 0, 0}, Case{800, 600, 1, 0}}) {
        decoder_test::g_picture_quality = c.quality;
        mpeg4_.SetSize(c.width, c.height);
        Bytes input(16, 1), out(static_cast<size_t>(c.width) * c.height * 3 / 2);
        // Input starting with 1 decodes in the script and records the flags; Decode reports 1.
        ASSERT_EQ(mpeg4_.Decode(input.data(), 16, out.data(), 0, 0), 1);
        EXPECT_EQ(fake<int32_t>("fake_post_processing"), c.flags) << c.width << " x " << c.height;
    }
}

} // namespace
