// Pictures of a real MPEG-4 encoder (ffmpeg), bare and wrapped in TQAV frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/parse/rw_stream.h"
#include "engine/core/parse/tq_std_stream.h"
#include "tests/engine/core/parser_feed.h"
#include "tools/mkstream/tqav_writer.h"

namespace engine {
namespace {

using mkstream::Bytes;

Bytes ReadFixture(const std::string& name)
{
    // The source root comes from the environment, falling back to the current directory; an
    // unreadable fixture yields empty bytes, which SetUp rejects.
    const char* root = std::getenv("KESTRIN_SOURCE_DIR");
    std::ifstream file(std::string(root ? root : ".") + "/tests/fixtures/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Each picture from its headers (key frames) or its VOP start code to the next picture.
std::vector<Bytes> SplitPictures(const Bytes& stream)
{
    std::vector<std::size_t> starts;
    bool behind_headers = false;
    // Looks at every three-byte prefix 0, 0, 1; the bound keeps i + 3 inside the stream.
    for (std::size_t i = 0; i + 3 < stream.size(); ++i) {
        if (stream[i] != 0 || stream[i + 1] != 0 || stream[i + 2] != 1)
            continue;
        // A picture with headers starts at the 0xB0 code.
        if (stream[i + 3] == 0xB0) {
            starts.push_back(i);
            behind_headers = true;
        } else if (stream[i + 3] == 0xB6) {
            // The VOP code that follows those headers belongs to the same picture; only a VOP code
            // without headers before it starts a new one.
            if (!behind_headers)
                starts.push_back(i);
            behind_headers = false;
        }
    }
    std::vector<Bytes> pictures;
    for (std::size_t k = 0; k < starts.size(); ++k) {
        // The last picture runs to the end of the stream.
        const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : stream.size();
        pictures.emplace_back(stream.begin() + std::ptrdiff_t(starts[k]),
                              stream.begin() + std::ptrdiff_t(end));
    }
    return pictures;
}

class RealPayload : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        stream_ = ReadFixture("mpeg4_176x144_testsrc.m4v");
        ASSERT_FALSE(stream_.empty()) << "fixture not readable";
        pictures_ = SplitPictures(stream_);
        ASSERT_EQ(pictures_.size(), 12u);
    }

    Bytes stream_;
    std::vector<Bytes> pictures_;
};

TEST_F(RealPayload, RawParserFindsTheEncodersKeyFrames)
{
    std::vector<std::uint8_t> buffer(StreamParser::kBufferSize);
    // Sizes of 1, 17 and 4096 bytes split the stream at different places, and each must give the
    // same frames.
    for (std::size_t chunk : {std::size_t(1), std::size_t(17), std::size_t(4096)}) {
        RwStream parser(buffer.data(), RwStream::kRaw, nullptr);
        const std::vector<FrameSummary> frames = FeedInChunks(parser, stream_, chunk);
        ASSERT_EQ(frames.size(), 11u) << "chunk " << chunk; // the last picture stays open
        for (std::size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(frames[i].content, pictures_[i]) << i;
            // Every sixth picture, starting with the first, is expected to be a key frame.
            EXPECT_EQ(frames[i].sub_type, i % 6 == 0 ? kKeyFrame : kPFrame) << i;
        }
    }
}

TEST_F(RealPayload, TqavFramesCarryThePicturesUnchanged)
{
    Bytes recording;
    for (std::size_t i = 0; i < pictures_.size(); ++i) {
        mkstream::TqavFrameSpec spec;
        spec.type = i % 6 == 0 ? mkstream::kTqavKey : mkstream::kTqavP;
        spec.sequence = std::uint32_t(i + 1);
        // Only key frames carry the picture and codec items, which give the 176 × 144 size.
        if (i % 6 == 0) {
            spec.extensions = mkstream::TqavPictureItem(2, 176, 144);
            mkstream::PutBytes(spec.extensions, mkstream::TqavCodecItem(2, 25));
        }
        spec.content = pictures_[i];
        mkstream::PutBytes(recording, mkstream::TqavFrame(spec));
    }
    std::vector<std::uint8_t> buffer(StreamParser::kBufferSize);
    TqStdStream parser(buffer.data());
    const std::vector<FrameSummary> frames = FeedInChunks(parser, recording, 1000);
    ASSERT_EQ(frames.size(), pictures_.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].content, pictures_[i]) << i;
        // P frames, which carry no items of their own, also report encode type 2.
        EXPECT_EQ(frames[i].encode_type, 2u);
    }
    EXPECT_EQ(frames[0].width, 176u);
}

} // namespace
} // namespace engine
