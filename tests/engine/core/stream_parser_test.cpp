// The framing shared by every form, driven through the TQAV parser.
#include "engine/core/parse/stream_parser.h"

#include <gtest/gtest.h>

#include "engine/core/parse/tq_std_stream.h"
#include "tests/engine/core/parser_feed.h"
#include "tools/mkstream/tqav_writer.h"

namespace engine {
namespace {

using mkstream::Bytes;

// Builds one TQAV frame whose payload bytes are seeded by the sequence, so content can be told
// apart. A key frame also gets a codec item with arguments 1 and 25.
Bytes Frame(std::uint8_t type, std::uint32_t sequence, std::size_t size)
{
    mkstream::TqavFrameSpec spec;
    spec.type = type;
    spec.sequence = sequence;
    if (type == mkstream::kTqavKey)
        spec.extensions = mkstream::TqavCodecItem(1, 25);
    spec.content = mkstream::Payload(size, std::uint8_t(sequence));
    return mkstream::TqavFrame(spec);
}

class StreamParserTest : public ::testing::Test
{
  protected:
    // Copies the slice into chunks_, which keeps every fed chunk alive until the fixture ends, so
    // a record pointing into earlier input stays readable. Returns what InputData returns.
    int Input(const Bytes& bytes, std::size_t from, std::size_t to)
    {
        chunks_.emplace_back(bytes.begin() + from, bytes.begin() + to);
        return parser_.InputData(chunks_.back().data(), int(chunks_.back().size()));
    }
    int Input(const Bytes& bytes) { return Input(bytes, 0, bytes.size()); }

    // Drains GetNextFrame until it returns null and keeps only the numbers of records with
    // content, so the empty record left by an oversized frame does not show.
    std::vector<std::uint32_t> Fetch()
    {
        std::vector<std::uint32_t> numbers;
        while (const TQ_FRAME_INFO* frame = parser_.GetNextFrame()) {
            if (frame->nContentLength > 0)
                numbers.push_back(frame->nFrameNumber);
        }
        return numbers;
    }

    // buffer_ is declared before parser_, so it is already built when parser_ is constructed with
    // its pointer.
    std::vector<std::uint8_t> buffer_ = std::vector<std::uint8_t>(StreamParser::kBufferSize);
    TqStdStream parser_{buffer_.data()};
    std::vector<Bytes> chunks_;
};

TEST_F(StreamParserTest, NullOrEmptyInputIsRefused)
{
    std::uint8_t byte = 0;
    // Both a null pointer and a zero length give -1.
    EXPECT_EQ(parser_.InputData(nullptr, 10), -1);
    EXPECT_EQ(parser_.InputData(&byte, 0), -1);
}

TEST_F(StreamParserTest, MagicSplitBetweenTwoChunksIsFound)
{
    const Bytes frame = Frame(mkstream::kTqavKey, 7, 100);
    Bytes stream = mkstream::Payload(50, 1);
    mkstream::PutBytes(stream, frame);
    // 50 filler bytes come before the frame, so a cut at 52 splits its magic across the two
    // inputs, and nothing can come out before the second input.
    Input(stream, 0, 52); // ends with "TQ"
    EXPECT_TRUE(Fetch().empty());
    Input(stream, 52, stream.size());
    EXPECT_EQ(Fetch(), std::vector<std::uint32_t>{7});
}

TEST_F(StreamParserTest, ChunkOf15BytesIsOnlyKept)
{
    const Bytes frame = Frame(mkstream::kTqavKey, 3, 40);
    // Fifteen bytes are accepted with result 0 and held until the rest of the frame arrives.
    EXPECT_EQ(Input(frame, 0, 15), 0);
    EXPECT_TRUE(Fetch().empty());
    Input(frame, 15, frame.size());
    EXPECT_EQ(Fetch(), std::vector<std::uint32_t>{3});
}

TEST_F(StreamParserTest, UnfetchedRecordsAreGoneAfterTheNextInput)
{
    // Frame 1's record from the first input is never fetched, so records must be fetched before
    // the next InputData.
    Input(Frame(mkstream::kTqavKey, 1, 100));
    Input(Frame(mkstream::kTqavP, 2, 100));
    EXPECT_EQ(Fetch(), std::vector<std::uint32_t>{2});
}

TEST_F(StreamParserTest, NextKeyFrameConsumesTheFramesBeforeIt)
{
    Bytes stream = Frame(mkstream::kTqavKey, 1, 60);
    mkstream::PutBytes(stream, Frame(mkstream::kTqavP, 2, 60));
    mkstream::PutBytes(stream, Frame(mkstream::kTqavP, 3, 60));
    mkstream::PutBytes(stream, Frame(mkstream::kTqavKey, 4, 60));
    Input(stream);
    ASSERT_NE(parser_.GetNextFrame(), nullptr); // key frame 1
    // Skips P-frames 2 and 3 and returns key frame 4; nothing is left after it.
    const TQ_FRAME_INFO* key = parser_.GetNextKeyFrame();
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->nFrameNumber, 4u);
    EXPECT_EQ(parser_.GetNextFrame(), nullptr);
}

TEST_F(StreamParserTest, InputThatWouldOverflowTheBufferEmptiesTheParser)
{
    const Bytes big = Frame(mkstream::kTqavKey, 1, 510000);
    // 500000 of the frame's bytes are buffered, then 600000 more would overflow the buffer, so the
    // parser empties. The frame's tail yields nothing, and a fresh frame 2 parses normally.
    Input(big, 0, 500000);
    Input(Bytes(600000, 0x33));
    EXPECT_TRUE(Fetch().empty());
    Input(big, 500000, big.size()); // the end of the dropped frame is only scanned
    EXPECT_TRUE(Fetch().empty());
    Input(Frame(mkstream::kTqavKey, 2, 100));
    EXPECT_EQ(Fetch(), std::vector<std::uint32_t>{2});
}

TEST_F(StreamParserTest, FrameTooLargeToAssembleGivesAnEmptyRecordAndScanningGoesOn)
{
    const Bytes huge = Frame(mkstream::kTqavKey, 1, 600000);
    // Only the first 100000 bytes of a frame with 600000 content bytes. It is too large to
    // assemble, and its empty record is filtered by Fetch; scanning then finds frame 2 behind its
    // tail.
    Bytes stream(huge.begin(), huge.begin() + 100000);
    Input(stream);
    EXPECT_TRUE(Fetch().empty());
    Bytes rest(huge.begin() + 100000, huge.end());
    mkstream::PutBytes(rest, Frame(mkstream::kTqavKey, 2, 100));
    Input(rest);
    EXPECT_EQ(Fetch(), std::vector<std::uint32_t>{2});
}

TEST_F(StreamParserTest, ResetKeepsOrDiscardsTheFrameInProgress)
{
    const Bytes frame = Frame(mkstream::kTqavKey, 5, 3000);
    Input(frame, 0, 1000);
    // kResetKeep keeps the first 1000 bytes, so frame 5 completes. Reset(1) discards them, so the
    // same tail alone gives no frame.
    EXPECT_EQ(parser_.Reset(StreamParser::kResetKeep), 0);
    Input(frame, 1000, frame.size());
    EXPECT_EQ(Fetch(), std::vector<std::uint32_t>{5});

    Input(frame, 0, 1000);
    EXPECT_EQ(parser_.Reset(1), 0);
    Input(frame, 1000, frame.size());
    EXPECT_TRUE(Fetch().empty());
}

TEST_F(StreamParserTest, FrameSpanningManyChunksPointsIntoTheBuffer)
{
    Bytes stream = Frame(mkstream::kTqavKey, 1, 5000);
    mkstream::PutBytes(stream, Frame(mkstream::kTqavP, 2, 10));
    // Chunks of 1000 bytes; the last one is shorter.
    for (std::size_t at = 0; at < stream.size(); at += 1000)
        Input(stream, at, std::min(stream.size(), at + 1000));
    // Both frames come out of the last chunk: the first assembled in the buffer.
    const TQ_FRAME_INFO* frame = parser_.GetNextFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->nFrameNumber, 1u);
    // The assembled content must equal the whole 5000-byte payload, not just the bytes of the last
    // chunk.
    EXPECT_EQ(Bytes(frame->pContent, frame->pContent + frame->nContentLength), mkstream::Payload(5000, 1));
    frame = parser_.GetNextFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->nFrameNumber, 2u);
    EXPECT_EQ(Bytes(frame->pContent, frame->pContent + frame->nContentLength), mkstream::Payload(10, 2));
}

} // namespace
} // namespace engine
