// The AVI writer on its Windows platform: files that the host's ffprobe
// reads back (probe_avi_files.py checks what these tests write), and one
// that a full drive cuts short.
#include "engine/core/export/avi_writer.h"
#include "engine/core/export/vfw_avi_platform.h"
#include "tests/engine/decoders_win32/access_units.h"
#include "tests/full_drive.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace engine {
namespace {

using decoder_test::Bytes;

constexpr std::uint32_t kH264 = 2;
constexpr std::uint32_t kMpeg4 = 1;
constexpr std::uint32_t kSoundBytesPerPicture = 640; // 40 ms of 16-bit sound at 8 kHz

std::string Fixture(const char* name)
{
    return std::string(KESTRIN_AVI_FIXTURES) + "/" + name;
}

std::string Output(const char* name)
{
    return std::string(KESTRIN_AVI_DATA) + "/" + name;
}

struct SplitAnswer
{
    int calls = 0;
    std::uint32_t reason = 0;
    std::string next; // empty refuses
};

void AVI_CALLBACK AnswerSplit(std::uint32_t, std::uint32_t reason, void* user, std::uint32_t* accept,
                              char name[260])
{
    auto* answer = static_cast<SplitAnswer*>(user);
    ++answer->calls;
    answer->reason = reason;
    if (!answer->next.empty()) {
        *accept = 1;
        std::strncpy(name, answer->next.c_str(), 259);
    }
}

class AviWriterWine : public ::testing::Test
{
  protected:
    static void SetUpTestSuite() { ASSERT_NE(LoadLibraryA("Morvant.dll"), nullptr); }

    AviWriter writer{WindowsAviPlatform()};
    Bytes sound = Sine();

    void SetUp() override { writer.Reset(90); }

    static Bytes Sine()
    {
        Bytes pcm(kSoundBytesPerPicture);
        for (std::size_t i = 0; i < pcm.size() / 2; ++i) {
            const auto sample = std::int16_t(8000 * std::sin(double(i) * 0.2));
            pcm[2 * i] = std::uint8_t(sample);
            pcm[2 * i + 1] = std::uint8_t(std::uint16_t(sample) >> 8);
        }
        return pcm;
    }

    static TQ_FRAME_INFO SoundRecord()
    {
        TQ_FRAME_INFO frame{};
        frame.nType = kFrameAudio;
        frame.nBitsPerSample = 16;
        frame.nSamplesPerSecond = 8000;
        return frame;
    }

    // Each unit as a compressed video record, a key frame every key_interval,
    // followed by its sound.
    void CopyUnits(std::vector<Bytes>& units, std::uint32_t encode_type, std::size_t key_interval,
                   AviGraphPicture picture)
    {
        for (std::size_t i = 0; i < units.size(); ++i) {
            TQ_FRAME_INFO frame{};
            frame.nType = kFrameVideo;
            frame.nSubType = i % key_interval == 0 ? kKeyFrame : kPFrame;
            frame.nEncodeType = encode_type;
            frame.pContent = units[i].data();
            frame.nContentLength = std::uint32_t(units[i].size());
            ASSERT_TRUE(writer.WriteRaw(nullptr, 0, frame, picture)) << i;
            ASSERT_TRUE(writer.WriteRaw(sound.data(), kSoundBytesPerPicture, SoundRecord(), picture)) << i;
        }
    }
};

TEST_F(AviWriterWine, CopiesH264WithPcmSound)
{
    auto units = decoder_test::h264_access_units(decoder_test::read_file(Fixture("cif_ip.h264")));
    ASSERT_EQ(units.size(), 12u);
    ASSERT_TRUE(writer.Open(Output("copy_h264.avi").c_str()));
    CopyUnits(units, kH264, 6, {true, 352, 288, 25});
    EXPECT_TRUE(writer.Stop());
}

TEST_F(AviWriterWine, CopiesMpeg4AsXvid)
{
    auto units = decoder_test::mpeg4_units(decoder_test::read_file(Fixture("cif_ip.m4v")));
    ASSERT_EQ(units.size(), 12u);
    ASSERT_TRUE(writer.Open(Output("copy_mpeg4.avi").c_str()));
    CopyUnits(units, kMpeg4, 6, {true, 352, 288, 25});
    EXPECT_TRUE(writer.Stop());
}

TEST_F(AviWriterWine, PictureSizeChangeGoesOnInTheNamedFile)
{
    auto cif = decoder_test::h264_access_units(decoder_test::read_file(Fixture("cif_ip.h264")));
    auto d1 = decoder_test::h264_access_units(decoder_test::read_file(Output("d1_ip.h264")));
    ASSERT_EQ(d1.size(), 6u);
    SplitAnswer answer;
    answer.next = Output("split_second.avi");
    writer.SetFileNameCallBack(AnswerSplit, &answer);
    ASSERT_TRUE(writer.Open(Output("split_first.avi").c_str()));
    CopyUnits(cif, kH264, 6, {true, 352, 288, 25});
    CopyUnits(d1, kH264, 3, {true, 704, 576, 25});
    EXPECT_TRUE(writer.Stop());
    EXPECT_EQ(answer.calls, 1);
    EXPECT_EQ(answer.reason, kAviPictureSizeChanged);
}

TEST_F(AviWriterWine, RefusedSplitEndsTheFile)
{
    auto cif = decoder_test::h264_access_units(decoder_test::read_file(Fixture("cif_ip.h264")));
    auto d1 = decoder_test::h264_access_units(decoder_test::read_file(Output("d1_ip.h264")));
    SplitAnswer answer;
    writer.SetFileNameCallBack(AnswerSplit, &answer);
    ASSERT_TRUE(writer.Open(Output("refused_split.avi").c_str()));
    CopyUnits(cif, kH264, 6, {true, 352, 288, 25});
    CopyUnits(d1, kH264, 3, {true, 704, 576, 25});
    EXPECT_EQ(writer.State(), AviWriterState::Stopped);
    EXPECT_TRUE(writer.Stop());
    EXPECT_EQ(answer.calls, 1);
}

TEST_F(AviWriterWine, ReEncodesD1PicturesAtCifAsMpeg4)
{
    const auto pictures = decoder_test::read_pictures(Output("d1.yuv"), 704, 576);
    ASSERT_EQ(pictures.size(), 8u);
    ASSERT_TRUE(writer.SetResize(352, 288));
    ASSERT_TRUE(writer.Open(Output("resized.avi").c_str()));
    TQ_FRAME_INFO frame{};
    frame.nType = kFrameVideo;
    for (const Bytes& picture : pictures) {
        ASSERT_TRUE(
            writer.WriteEncoded(picture.data(), std::uint32_t(picture.size()), frame, {true, 704, 576, 25}));
        ASSERT_TRUE(
            writer.WriteEncoded(sound.data(), kSoundBytesPerPicture, SoundRecord(), {true, 704, 576, 25}));
    }
    EXPECT_TRUE(writer.Stop());
}

// No picture reached the file (a clip whose range held none; sound before
// the first picture is not written): AVIFile leaves nothing of it, and the
// stop says the file is not whole.
TEST_F(AviWriterWine, AFileWithoutAPictureFailsTheStop)
{
    const std::string path = Output("no_picture.avi");
    ASSERT_TRUE(writer.Open(path.c_str()));
    ASSERT_TRUE(writer.WriteRaw(sound.data(), kSoundBytesPerPicture, SoundRecord(), {true, 352, 288, 25}));
    EXPECT_FALSE(writer.Stop());
    DeleteFileA(path.c_str());
}

using AviWriterWineFullDrive = test_support::FullDriveRows<AviWriterWine>;

// AVIFile answers every write onto the full drive as done; the file it
// leaves there is cut short.
TEST_F(AviWriterWineFullDrive, AFileTheDriveHasNoRoomForFailsTheStop)
{
    auto units = decoder_test::h264_access_units(decoder_test::read_file(Fixture("cif_ip.h264")));
    const std::string path = test_support::SmallDrive() + "\\full.avi";
    ASSERT_TRUE(writer.Open(path.c_str()));
    CopyUnits(units, kH264, 6, {true, 352, 288, 25});
    EXPECT_FALSE(writer.Stop());
    DeleteFileA(path.c_str());
}

// The drive's room ends inside the file's last 2 KB, where its index and
// what AVIFile writes at the release lie: the size of its chunks alone
// cannot see the cut. The drive's blocks are 1 KiB, and a file of more than
// 12 takes one more for its block list.
TEST_F(AviWriterWineFullDrive, AFileWhoseLastBytesFindNoRoomFailsTheStop)
{
    auto units = decoder_test::h264_access_units(decoder_test::read_file(Fixture("cif_ip.h264")));
    const std::string reference = Output("whole_copy.avi");
    ASSERT_TRUE(writer.Open(reference.c_str()));
    CopyUnits(units, kH264, 6, {true, 352, 288, 25});
    ASSERT_TRUE(writer.Stop());
    const Bytes whole = decoder_test::read_file(reference);
    DeleteFileA(reference.c_str());
    const std::uint64_t fits = (whole.size() + 1023) / 1024 + 1;
    ASSERT_GT(fits, 13u);
    const struct
    {
        std::uint64_t room_kib;
        bool whole;
    } rooms[] = {{fits - 2, false}, {fits - 1, false}, {fits, true}};
    const std::string path = test_support::SmallDrive() + "\\last_bytes.avi";
    for (const auto& row : rooms) {
        SCOPED_TRACE(std::to_string(row.room_kib) + " KiB free for a file of " +
                     std::to_string(whole.size()));
        ASSERT_TRUE(test_support::LeaveRoom(row.room_kib * 1024));
        ASSERT_TRUE(writer.Open(path.c_str()));
        CopyUnits(units, kH264, 6, {true, 352, 288, 25});
        EXPECT_EQ(writer.Stop(), row.whole) << decoder_test::read_file(path).size();
        if (row.whole) {
            EXPECT_TRUE(decoder_test::read_file(path) == whole);
        }
    }
    DeleteFileA(path.c_str());
}

TEST_F(AviWriterWine, AFileThatCannotBeCreatedFailsTheStart)
{
    EXPECT_FALSE(writer.Open(Output("no_such_folder/x.avi").c_str()));
    EXPECT_EQ(writer.State(), AviWriterState::Off);
}

} // namespace
} // namespace engine
