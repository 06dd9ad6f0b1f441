// The AVI writer over memory files and a scripted encoder: what reaches
// which file, file splitting through the name callback, failed writes and
// the re-encode path's sizes.
#include "engine/core/export/avi_stream_format.h"
#include "engine/core/export/avi_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// One Append call as the memory file saw it: the stream it went to, its sample count, a copy of
// its bytes and its flags.
struct WrittenSample
{
    AviStreamKind kind;
    std::int32_t samples;
    Bytes data;
    std::uint32_t flags;
};

// One file the platform opened, in the order opened. The writer's calls land here, so the tests
// can check which stream got how many writes.
struct MemoryFile
{
    std::string path;
    std::vector<AviStreamFormat> streams;
    std::vector<WrittenSample> samples;
    bool closed = false;

    // Counts the samples written to one stream. Tests use this where the interleaving of sound and
    // video between files does not matter.
    std::size_t Count(AviStreamKind kind) const
    {
        std::size_t n = 0;
        for (const auto& s : samples)
            n += s.kind == kind;
        return n;
    }
};

// Memory files; the write with number failWrite (counted from 1 over all
// files) fails, as a full disk would, and so does the close of the file
// with number shortFile (counted from 1), as a full disk shows once the
// file is released.
class MemoryAviPlatform final : public AviPlatform
{
  public:
    // Grows by one for each path OpenForWriting accepts. Each MemoryAviFile looks its entry up by
    // index on every call, because a pointer into this vector would dangle once a later push_back
    // reallocates it.
    std::vector<MemoryFile> files;
    // LoadEncoder returns this. With false, Open fails before any file is made.
    bool encoderPresent = true;
    // Compared after writes is pre-incremented, so writes is at least 1 and the default 0 never
    // fails a write.
    int failWrite = 0;
    int writes = 0;
    // Compared with index + 1, which is at least 1, so the default 0 never fails a close.
    std::size_t shortFile = 0;
    // A copy of the setup from the last create call, so tests can check the size, bit rate and key
    // interval the writer asked for.
    Mpeg4EncoderSetup setup{};
    // The image pointers handed to the encoder. Tests compare them with the caller's buffer to
    // tell a scaled copy from the original.
    std::vector<const void*> encodedImages;
    std::vector<Bytes> encodedPictures;
    // Creates minus destroys. A test that ends at 0 shows that the writer destroyed every encoder
    // it created.
    int liveEncoders = 0;

    bool LoadEncoder() override { return encoderPresent; }

    // A scripted encoder that switches on the operation. Any operation it does not know returns
    // -1.
    int Encore(void* handle, std::int32_t operation, void* first, void*) override
    {
        switch (operation) {
        case kMpeg4EncoderCreate:
            // The setup is copied before handle is set, so the stored copy keeps the writer's own
            // values. The handle written back is this object, which the encode case then expects
            // to receive.
            setup = *static_cast<Mpeg4EncoderSetup*>(first);
            static_cast<Mpeg4EncoderSetup*>(first)->handle = this;
            ++liveEncoders;
            return 0;
        case kMpeg4EncoderDestroy:
            --liveEncoders;
            return 0;
        case kMpeg4Encode: {
            EXPECT_EQ(handle, this);
            auto* frame = static_cast<Mpeg4EncoderFrame*>(first);
            encodedImages.push_back(frame->image);
            const auto* image = static_cast<const std::uint8_t*>(frame->image);
            // Reads a full 4:2:0 picture at the encoder's size: for 352 x 288 that is 352 * 288 *
            // 3 / 2 = 152064 bytes. The writer must therefore pass at least that many.
            const std::size_t bytes = std::size_t(setup.width) * setup.height * 3 / 2;
            encodedPictures.emplace_back(image, image + bytes);
            // Every picture encodes to the same 3 bytes. Only the very first one is marked intra,
            // so later pictures come out as non-key even when their input was a key frame.
            std::memcpy(frame->bitstream, "VOP", 3);
            frame->length = 3;
            frame->intra = encodedImages.size() == 1 ? 1 : 0;
            return 0;
        }
        default:
            return -1;
        }
    }

    std::unique_ptr<AviFile> OpenForWriting(const char* path) override;
};

class MemoryAviFile final : public AviFile
{
  public:
    MemoryAviFile(MemoryAviPlatform& platform, std::size_t index) : platform_(platform), index_(index) {}
    // Marks the file closed on destruction too, so closed reads true whether the writer called
    // Close or only released the file.
    ~MemoryAviFile() override { File().closed = true; }

    bool AddStream(const AviStreamFormat& format) override
    {
        File().streams.push_back(format);
        return true;
    }
    bool Append(AviStreamKind kind, std::int32_t samples, const void* data, std::size_t size,
                std::uint32_t flags) override
    {
        // writes counts Append calls over all files. The call numbered failWrite returns false and
        // records nothing, as a full disk would.
        if (++platform_.writes == platform_.failWrite)
            return false;
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        File().samples.push_back({kind, samples, Bytes(bytes, bytes + size), flags});
        return true;
    }
    bool Close() override
    {
        File().closed = true;
        // The file is marked closed first. Then Close returns false only for the file whose
        // 1-based number is shortFile: every write was accepted, yet the file is not whole.
        return index_ + 1 != platform_.shortFile;
    }

  private:
    MemoryFile& File() { return platform_.files[index_]; }
    MemoryAviPlatform& platform_;
    std::size_t index_;
};

// A path containing "unwritable" yields null and adds no entry. Any other path adds an empty
// MemoryFile and returns a file bound to that entry's index.
std::unique_ptr<AviFile> MemoryAviPlatform::OpenForWriting(const char* path)
{
    if (std::string(path).find("unwritable") != std::string::npos)
        return nullptr;
    files.push_back({path, {}, {}, false});
    return std::make_unique<MemoryAviFile>(*this, files.size() - 1);
}

// Holds the arguments of the last callback and how many callbacks were made.
struct NameAnswer
{
    int calls = 0;
    std::uint32_t reason = 0;
    std::uint32_t port = 0;
    const char* next = nullptr; // null refuses
};

// When next is set, sets accept and copies next into the 260-byte name buffer. Otherwise accept
// and name stay as the writer passed them.
void AVI_CALLBACK AnswerName(std::uint32_t port, std::uint32_t reason, void* user, std::uint32_t* accept,
                             char name[260])
{
    auto* answer = static_cast<NameAnswer*>(user);
    ++answer->calls;
    answer->reason = reason;
    answer->port = port;
    if (answer->next != nullptr) {
        *accept = 1;
        std::strcpy(name, answer->next);
    }
}

// Each test has a writer over its own memory platform. content is the payload of every video
// frame, and sound is 320 bytes of 16-bit audio.
class AviWriterTest : public ::testing::Test
{
  protected:
    MemoryAviPlatform platform;
    AviWriter writer{platform};
    Bytes content = {0, 0, 0, 1, 0x65, 0x88};
    Bytes sound = Bytes(320, 0x40);

    // 101 is the port number the writer passes back to the name callback.
    void SetUp() override { writer.Reset(101); }

    // The frame's own pContent carries the payload. CopyVideo hands WriteRaw a null buffer, yet
    // the written sample equals content, so the copy path takes its bytes from the frame.
    TQ_FRAME_INFO Video(std::uint32_t sub_type, std::uint32_t encode_type = 2)
    {
        TQ_FRAME_INFO frame{};
        frame.nType = kFrameVideo;
        frame.nSubType = sub_type;
        frame.nEncodeType = encode_type;
        frame.pContent = content.data();
        frame.nContentLength = std::uint32_t(content.size());
        return frame;
    }
    // 16 bits at 8000 Hz: each 320-byte buffer is 160 samples.
    static TQ_FRAME_INFO Sound()
    {
        TQ_FRAME_INFO frame{};
        frame.nType = kFrameAudio;
        frame.nBitsPerSample = 16;
        frame.nSamplesPerSecond = 8000;
        return frame;
    }
    bool CopyVideo(std::uint32_t sub_type, AviGraphPicture picture = {true, 352, 288, 25})
    {
        return writer.WriteRaw(nullptr, 0, Video(sub_type), picture);
    }
    // Sound passes an empty picture.
    bool CopySound() { return writer.WriteRaw(sound.data(), std::uint32_t(sound.size()), Sound(), {}); }
};

// Of the seven writes, only four samples land. The sound before any video and the picture given
// with false both leave the file untouched, yet each call still returns true.
TEST_F(AviWriterTest, CopiesVideoAndSoundAfterTheFirstPicture)
{
    ASSERT_TRUE(writer.Open("C:\\out\\a.avi"));
    EXPECT_TRUE(writer.IsCopying());
    EXPECT_TRUE(CopySound()); // before any video: not written
    EXPECT_TRUE(writer.WriteRaw(nullptr, 0, Video(kKeyFrame), {false, 352, 288, 25})); // no key frame yet
    EXPECT_TRUE(CopyVideo(kKeyFrame));
    EXPECT_TRUE(CopySound());
    EXPECT_TRUE(CopyVideo(kPFrame));
    EXPECT_TRUE(CopySound());
    EXPECT_TRUE(writer.Stop());
    EXPECT_EQ(writer.State(), AviWriterState::Stopped);

    ASSERT_EQ(platform.files.size(), 1u);
    const MemoryFile& file = platform.files[0];
    EXPECT_TRUE(file.closed);
    ASSERT_EQ(file.streams.size(), 2u);
    EXPECT_EQ(file.streams[0].handler, kAviHandlerH264);
    EXPECT_EQ(file.streams[0].rate, 25u);
    EXPECT_EQ(file.streams[1].kind, AviStreamKind::Audio);
    ASSERT_EQ(file.samples.size(), 4u);
    EXPECT_EQ(file.samples[0].data, content);
    EXPECT_EQ(file.samples[0].flags, kAviKeyFrameFlag);
    EXPECT_EQ(file.samples[1].kind, AviStreamKind::Audio);
    EXPECT_EQ(file.samples[1].samples, 160); // 320 bytes of 16-bit sound
    EXPECT_EQ(file.samples[2].kind, AviStreamKind::Video);
    EXPECT_EQ(file.samples[2].samples, 1);
    EXPECT_EQ(file.samples[2].flags, 0u);
    EXPECT_EQ(file.samples[3].kind, AviStreamKind::Audio);
}

// At 5 pictures a second, video is held until a full second has gone by without a sound format.
// The fifth picture then writes all five and fixes the file at a single video stream, so later
// sound is dropped.
TEST_F(AviWriterTest, VideoWaitsASecondForTheSoundFormat)
{
    ASSERT_TRUE(writer.Open("C:\\out\\a.avi"));
    const AviGraphPicture picture{true, 352, 288, 5};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(CopyVideo(i == 0 ? kKeyFrame : kPFrame, picture));
    EXPECT_TRUE(platform.files[0].samples.empty());
    EXPECT_TRUE(CopyVideo(kPFrame, picture)); // the fifth picture: a second without sound
    EXPECT_EQ(platform.files[0].Count(AviStreamKind::Video), 5u);
    EXPECT_TRUE(CopySound()); // no stream can be added any more
    EXPECT_TRUE(writer.Stop());
    EXPECT_EQ(platform.files[0].streams.size(), 1u);
    EXPECT_EQ(platform.files[0].Count(AviStreamKind::Audio), 0u);
}

// A held picture is still written when Stop closes the file, though the second never filled.
TEST_F(AviWriterTest, WaitingVideoReachesTheFileWhenItCloses)
{
    ASSERT_TRUE(writer.Open("C:\\out\\a.avi"));
    EXPECT_TRUE(CopyVideo(kKeyFrame));
    EXPECT_TRUE(writer.Stop());
    EXPECT_EQ(platform.files[0].Count(AviStreamKind::Video), 1u);
}

// The sound format's rate over scale gives 16000 / 2 = 8000 samples a second in 2-byte samples. A
// 4-bit depth and a rate of 0 give no format at all.
TEST(AviStreamFormat, RecordsFromTheirLayouts)
{
    const AviStreamFormat video = AviVideoFormat(AviVideoHandler(1), 352, 288, 25);
    EXPECT_EQ(video.format, (Bytes{40, 0, 0,   0,   0x60, 0x01, 0,    0,    0x20, 0x01, 0, 0, 1, 0,
                                   24, 0, 'X', 'V', 'I',  'D',  0x00, 0xA4, 0x04, 0,    0, 0, 0, 0,
                                   0,  0, 0,   0,   0,    0,    0,    0,    0,    0,    0, 0}));
    EXPECT_EQ(video.scale, 1u);
    EXPECT_EQ(video.quality, -1);
    EXPECT_EQ(AviVideoHandler(4), AviFourCc('h', '2', '6', '4'));

    const auto sound = AviSoundFormat(16, 8000);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->format, (Bytes{1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x80, 0x3E, 0, 0, 2, 0, 16, 0, 0, 0}));
    EXPECT_EQ(sound->scale, 2u);
    EXPECT_EQ(sound->rate, 16000u);
    EXPECT_EQ(sound->sampleSize, 2u);
    EXPECT_FALSE(AviSoundFormat(4, 8000));
    EXPECT_FALSE(AviSoundFormat(16, 0));
}

// The size change calls back once with the port and reason. The accepted name becomes a second
// file, while the first file is closed holding only the earlier picture. The second file gets both
// 704 x 576 pictures.
TEST_F(AviWriterTest, PictureSizeChangeAcceptedGoesOnInTheNamedFile)
{
    NameAnswer answer{0, 0, 0, "C:\\out\\b.avi"};
    writer.SetFileNameCallBack(AnswerName, &answer);
    ASSERT_TRUE(writer.Open("C:\\out\\a.avi"));
    EXPECT_TRUE(CopyVideo(kKeyFrame));
    EXPECT_TRUE(CopyVideo(kKeyFrame, {true, 704, 576, 25}));
    EXPECT_TRUE(CopyVideo(kPFrame, {true, 704, 576, 25}));
    writer.Stop();

    EXPECT_EQ(answer.calls, 1);
    EXPECT_EQ(answer.reason, kAviPictureSizeChanged);
    EXPECT_EQ(answer.port, 101u);
    ASSERT_EQ(platform.files.size(), 2u);
    EXPECT_TRUE(platform.files[0].closed);
    EXPECT_EQ(platform.files[0].Count(AviStreamKind::Video), 1u);
    EXPECT_EQ(platform.files[1].path, "C:\\out\\b.avi");
    ASSERT_EQ(platform.files[1].samples.size(), 2u);
    EXPECT_EQ(platform.files[1].streams[0].format[4], 0xC0); // 704 wide
}

// The default NameAnswer has no name, so the callback refuses. The file ends at the change and the
// writer stops. Stop still reports success, because nothing failed.
TEST_F(AviWriterTest, FrameRateChangeRefusedEndsTheFile)
{
    NameAnswer answer;
    writer.SetFileNameCallBack(AnswerName, &answer);
    ASSERT_TRUE(writer.Open("C:\\out\\a.avi"));
    EXPECT_TRUE(CopyVideo(kKeyFrame));
    EXPECT_TRUE(CopyVideo(kKeyFrame, {true, 352, 288, 12}));
    EXPECT_EQ(answer.reason, kAviFrameRateChanged);
    EXPECT_EQ(writer.State(), AviWriterState::Stopped);
    EXPECT_FALSE(writer.IsCopying());
    EXPECT_TRUE(writer.Stop());
    ASSERT_EQ(platform.files.size(), 1u);
    EXPECT_EQ(platform.files[0].Count(AviStreamKind::Video), 1u);
    EXPECT_TRUE(platform.files[0].closed);
}

// With no callback set, a change is handled as a refusal: the writer stops.
TEST_F(AviWriterTest, WithoutACallbackAChangeEndsTheFile)
{
    ASSERT_TRUE(writer.Open("C:\\out\\a.avi"));
    EXPECT_TRUE(CopyVideo(kKeyFrame));
    EXPECT_TRUE(CopyVideo(kKeyFrame, {true, 704, 576, 25}));
    EXPECT_EQ(writer.State(), AviWriterState::Stopped);
}

// At one picture a second, the key frame is written at once as write 1. The P frame's write is
// number 2, which fails. That failure is returned, stops the writer and is reported again by Stop,
// and the file is still closed.
TEST_F(AviWriterTest, AFailedWriteIsReportedAndEndsWriting)
{
    platform.failWrite = 2;
    ASSERT_TRUE(writer.Open("C:\\out\\a.avi"));
    const AviGraphPicture one_per_second{true, 352, 288, 1}; // nothing waits for sound
    EXPECT_TRUE(CopyVideo(kKeyFrame, one_per_second));
    EXPECT_FALSE(CopyVideo(kPFrame, one_per_second));
    EXPECT_EQ(writer.State(), AviWriterState::Stopped);
    EXPECT_FALSE(writer.Stop());
    EXPECT_TRUE(platform.files[0].closed);
}

// Setting failWrite relative to writes makes each conversion's second write fail, whatever earlier
// conversions wrote. ForgetFailure clears the failure, and so does a later Open, since the third
// file's Stop succeeds.
TEST_F(AviWriterTest, AFailureIsReportedByEveryStopUntilTheNextRecordStarts)
{
    const AviGraphPicture one_per_second{true, 352, 288, 1}; // nothing waits for sound
    const auto fail_a_conversion = [&](const char* path) {
        platform.failWrite = platform.writes + 2;
        ASSERT_TRUE(writer.Open(path));
        CopyVideo(kKeyFrame, one_per_second);
        CopyVideo(kPFrame, one_per_second);
        EXPECT_FALSE(writer.Stop()) << "the port's stop";
        EXPECT_FALSE(writer.Stop()) << "PLAY_StopDataRecord after it";
    };
    fail_a_conversion("C:\\out\\a.avi");
    writer.ForgetFailure(); // a raw data record starts
    EXPECT_TRUE(writer.Stop());
    fail_a_conversion("C:\\out\\b.avi");
    ASSERT_TRUE(writer.Open("C:\\out\\c.avi"));
    EXPECT_TRUE(CopyVideo(kKeyFrame, one_per_second));
    EXPECT_TRUE(writer.Stop());
}

// Every write answered as done, yet the drive did not take the whole file.
TEST_F(AviWriterTest, AFileNotWholeOnTheDriveFailsEveryStop)
{
    // The first file's Close is the one that fails, so both Stops report it.
    platform.shortFile = 1;
    ASSERT_TRUE(writer.Open("C:\\out\\a.avi"));
    EXPECT_TRUE(CopyVideo(kKeyFrame));
    EXPECT_TRUE(CopySound());
    EXPECT_FALSE(writer.Stop()) << "the port's stop";
    EXPECT_TRUE(platform.files[0].closed);
    EXPECT_FALSE(writer.Stop()) << "PLAY_StopDataRecord after it";
}

// The first file's close fails at the split, so the picture that caused the split fails. No second
// file is opened, and Stop reports the failure.
TEST_F(AviWriterTest, ASplitWhoseFileIsNotWholeOnTheDriveEndsTheConversion)
{
    NameAnswer answer{0, 0, 0, "C:\\out\\b.avi"};
    writer.SetFileNameCallBack(AnswerName, &answer);
    platform.shortFile = 1;
    ASSERT_TRUE(writer.Open("C:\\out\\a.avi"));
    EXPECT_TRUE(CopyVideo(kKeyFrame));
    EXPECT_FALSE(CopyVideo(kKeyFrame, {true, 704, 576, 25}));
    EXPECT_EQ(writer.State(), AviWriterState::Stopped);
    EXPECT_EQ(platform.files.size(), 1u) << "no next file on a drive that is full";
    EXPECT_FALSE(writer.Stop());
}

// The accepted name cannot be opened. Both the write that caused the split and the later Stop
// fail.
TEST_F(AviWriterTest, ANewFileThatCannotBeCreatedIsAFailure)
{
    NameAnswer answer{0, 0, 0, "C:\\unwritable\\b.avi"};
    writer.SetFileNameCallBack(AnswerName, &answer);
    ASSERT_TRUE(writer.Open("C:\\out\\a.avi"));
    EXPECT_TRUE(CopyVideo(kKeyFrame));
    EXPECT_FALSE(CopyVideo(kKeyFrame, {true, 704, 576, 25}));
    EXPECT_FALSE(writer.Stop());
}

// An unopenable path leaves the writer Off. Without the encoder library, Open fails before any
// file is created.
TEST_F(AviWriterTest, OpenFailsWithoutTheEncoderLibraryOrAFile)
{
    EXPECT_FALSE(writer.Open("C:\\unwritable\\a.avi"));
    EXPECT_EQ(writer.State(), AviWriterState::Off);
    platform.encoderPresent = false;
    EXPECT_FALSE(writer.Open("C:\\out\\a.avi"));
    EXPECT_TRUE(platform.files.empty());
}

// Scaling a picture filled with 90 gives a smaller picture still filled with 90. The short picture
// is dropped before the scaler, so three pictures reach the encoder. Only the first sample is
// flagged key, because flags follow the encoder's intra answer and not the input's key frame. The
// key interval matches the picture rate of 30.
TEST_F(AviWriterTest, ReEncodesScaledPicturesAtTheTargetSize)
{
    ASSERT_TRUE(writer.SetResize(352, 288));
    ASSERT_TRUE(writer.Open("C:\\out\\small.avi"));
    EXPECT_TRUE(writer.IsReEncoding());
    const AviGraphPicture picture{true, 704, 576, 30};
    Bytes big(704 * 576 * 3 / 2, 90);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(writer.WriteEncoded(big.data(), std::uint32_t(big.size()), Video(kKeyFrame), picture));
    EXPECT_TRUE(writer.WriteEncoded(sound.data(), std::uint32_t(sound.size()), Sound(), picture));
    // A picture shorter than its size never reaches the scaler.
    EXPECT_TRUE(writer.WriteEncoded(big.data(), std::uint32_t(big.size() - 1), Video(kPFrame), picture));
    EXPECT_TRUE(writer.Stop());

    EXPECT_EQ(platform.setup.width, 352);
    EXPECT_EQ(platform.setup.height, 288);
    EXPECT_EQ(platform.setup.bitRate, 900000);
    EXPECT_EQ(platform.setup.maximumKeyInterval, 30);
    ASSERT_EQ(platform.encodedPictures.size(), 3u);
    EXPECT_EQ(platform.encodedPictures[0], Bytes(352 * 288 * 3 / 2, 90));
    EXPECT_NE(platform.encodedImages[0], big.data());
    EXPECT_EQ(platform.liveEncoders, 0);
    const MemoryFile& file = platform.files[0];
    EXPECT_EQ(file.streams[0].handler, kAviHandlerMpeg4);
    EXPECT_EQ(file.Count(AviStreamKind::Video), 3u);
    EXPECT_EQ(file.Count(AviStreamKind::Audio), 1u);
    EXPECT_EQ(file.samples[0].flags, kAviKeyFrameFlag);
    EXPECT_EQ(file.samples[1].flags, 0u);
}

// When the target size equals the picture size, the caller's own buffer goes straight to the
// encoder.
TEST_F(AviWriterTest, ReEncodingAtThePicturesOwnSizeSkipsScaling)
{
    ASSERT_TRUE(writer.SetResize(352, 288));
    ASSERT_TRUE(writer.Open("C:\\out\\same.avi"));
    Bytes picture(352 * 288 * 3 / 2, 60);
    EXPECT_TRUE(writer.WriteEncoded(picture.data(), std::uint32_t(picture.size()), Video(kKeyFrame),
                                    {true, 352, 288, 25}));
    ASSERT_EQ(platform.encodedImages.size(), 1u);
    EXPECT_EQ(platform.encodedImages[0], picture.data());
}

// A zero width, a height of 1 and an oversized width are all refused, and refusals leave
// re-encoding off. Once a file is open, the size is fixed.
TEST_F(AviWriterTest, ResizeRefusesSizesTheEncoderCannotTake)
{
    EXPECT_FALSE(writer.SetResize(0, 288));
    EXPECT_FALSE(writer.SetResize(352, 1));
    EXPECT_FALSE(writer.SetResize(100000, 288));
    EXPECT_FALSE(writer.IsReEncoding());
    ASSERT_TRUE(writer.SetResize(352, 288));
    ASSERT_TRUE(writer.Open("C:\\out\\a.avi"));
    EXPECT_FALSE(writer.SetResize(176, 144)); // the open file's encoder keeps its size
}

// Only the first picture reaches the encoder. The smaller picture that follows is dropped, yet the
// call still returns true.
TEST_F(AviWriterTest, WithoutATargetSizeAPictureOfAnotherSizeIsDropped)
{
    ASSERT_TRUE(writer.Open("C:\\out\\a.avi"));
    Bytes cif(352 * 288 * 3 / 2, 60), qcif(176 * 144 * 3 / 2, 60);
    EXPECT_TRUE(
        writer.WriteEncoded(cif.data(), std::uint32_t(cif.size()), Video(kKeyFrame), {true, 352, 288, 25}));
    EXPECT_TRUE(
        writer.WriteEncoded(qcif.data(), std::uint32_t(qcif.size()), Video(kKeyFrame), {true, 176, 144, 25}));
    EXPECT_EQ(platform.encodedPictures.size(), 1u);
}

} // namespace
} // namespace engine
