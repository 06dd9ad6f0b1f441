#include "tests/engine/graph_win32/graph_fixture.h"

#include "platform/weftline/weftline.h"
#include "tests/engine/decoders_win32/access_units.h"

namespace graph_test {
namespace {

// The first key frame's picture as the graph delivers it.
class GraphPictureTest : public GraphTest
{
  protected:
    Bytes FirstPicture(const std::string& stream, std::uint32_t width, std::uint32_t height,
                       std::uint8_t interlace_code)
    {
        OpenGraph(1).start();
        std::vector<Bytes> units = StreamUnits(stream);
        units.resize(1);
        RecordingOptions options;
        options.codec = 8;
        options.width = width;
        options.height = height;
        options.interlace_code = interlace_code;
        Play(TqavRecording(units, options));
        TearDown();
        EXPECT_EQ(sink_.Pictures(), ++pictures_) << stream;
        return sink_.LastPicture();
    }

    int pictures_ = 0;
};

constexpr std::uint8_t kInterlaceCodeProgressive = 0; // deinterlace mode 2
constexpr std::uint8_t kInterlaceCodeFields = 2;      // deinterlace mode 0

// The two stored fields (first and second half of each plane) woven by the
// deinterlacer library.
Bytes Woven(const Bytes& picture, std::uint32_t w, std::uint32_t h)
{
    const std::size_t luma = std::size_t(w) * h;
    Bytes out(picture.size());
    HI_DEINTERLACE_HANDLE handle = nullptr;
    EXPECT_EQ(HI_InitDeinterlace(&handle, HI_DEINTERLACE_SIZE_S{w, h / 2, w, w / 2, w, w / 2}), 0);
    const HI_DEINTERLACE_FRAME_S frame{out.data(), out.data() + luma, out.data() + luma * 5 / 4};
    const std::uint8_t* in = picture.data();
    HI_Deinterlace(handle, frame, in, in + luma, in + luma * 5 / 4, HI_DEINTERLACE_TOP_FIELD);
    HI_Deinterlace(handle, frame, in + luma / 2, in + luma * 9 / 8, in + luma * 11 / 8,
                   HI_DEINTERLACE_BOTTOM_FIELD);
    HI_ReleaseDeinterlace(handle);
    return out;
}

TEST_F(GraphPictureTest, A704x480PictureOfStoredFieldsIsDeinterlaced)
{
    const Bytes as_decoded = FirstPicture("ntsc_d1", 704, 480, kInterlaceCodeProgressive);
    const Bytes deinterlaced = FirstPicture("ntsc_d1", 704, 480, kInterlaceCodeFields);
    ASSERT_EQ(as_decoded.size(), 704u * 480 * 3 / 2);
    EXPECT_NE(deinterlaced, as_decoded);
    EXPECT_EQ(deinterlaced, Woven(as_decoded, 704, 480));
}

TEST_F(GraphPictureTest, A720x576PictureIsNotDeinterlaced)
{
    const Bytes as_decoded = FirstPicture("pal_720", 720, 576, kInterlaceCodeProgressive);
    const Bytes fields = FirstPicture("pal_720", 720, 576, kInterlaceCodeFields);
    ASSERT_EQ(as_decoded.size(), 720u * 576 * 3 / 2);
    EXPECT_EQ(fields, as_decoded);
}

TEST_F(GraphTest, ANewPictureSizeAtAKeyFrameIsDecodedAtThatSize)
{
    OpenGraph(1).start();
    std::vector<Bytes> units = StreamUnits("cif_250");
    units.resize(3);
    Bytes recording = TqavRecording(units, RecordingOptions{});
    RecordingOptions larger;
    larger.codec = 8;
    larger.width = 704;
    larger.height = 480;
    larger.first_sequence = 4;
    mkstream::PutBytes(recording, TqavRecording(StreamUnits("ntsc_d1"), larger));
    Play(recording);

    std::vector<SinkCall> pictures = sink_.Calls();
    ASSERT_EQ(pictures.size(), 5u);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const bool large = i >= 3;
        EXPECT_TRUE(pictures[i].has_data) << i;
        EXPECT_EQ(pictures[i].a, large ? 704u : 352u) << i;
        EXPECT_EQ(pictures[i].b, large ? 480u : 288u) << i;
        EXPECT_EQ(pictures[i].size, pictures[i].a * pictures[i].b * 3 / 2) << i;
    }
}

TEST_F(GraphTest, AKeyFrameOfAnImpossibleSizeIsRefusedAndTheNextOnePlays)
{
    OpenGraph(1).start();
    std::vector<Bytes> units = StreamUnits("cif_250");
    units.resize(60); // key frames at 1, 26 and 51
    const std::vector<Bytes> first(units.begin(), units.begin() + 25);
    const std::vector<Bytes> corrupt(units.begin() + 25, units.begin() + 26);
    const std::vector<Bytes> rest(units.begin() + 26, units.end());
    RecordingOptions huge;
    huge.width = 65535;
    huge.height = 65535;
    huge.first_sequence = 26;
    RecordingOptions after;
    after.first_sequence = 27;
    EXPECT_EQ(Play(TqavRecording(first, RecordingOptions{})), 0);
    EXPECT_EQ(Play(TqavRecording(corrupt, huge)), 0);
    EXPECT_EQ(Play(TqavRecording(rest, after)), 0);
    // Frames 27-50 wait for a key frame of a usable size; 51-60 play.
    EXPECT_EQ(sink_.Pictures(), 25 + 10);
    EXPECT_EQ(sink_.EmptyPictures(), 0);
}

// The MPEG-4 fixture as a bare elementary stream (key frames at 0 and 6),
// with or without an information frame behind the first picture that turns
// the first glyph row on: one glyph of clear bits, which inverts a 16 x 16
// block of luma at 16, 16 in every later picture.
Bytes RawMpeg4(bool glyph_row)
{
    const std::vector<Bytes> units =
        decoder_test::mpeg4_units(decoder_test::read_file(KESTRIN_VIDEO_FIXTURES "/cif_ip.m4v"));
    Bytes glyph_row_on = {0x00, 0x00, 0x01, 0xF1, 1, 1, 1, 0, 1, 0, 1, 0};
    glyph_row_on.resize(glyph_row_on.size() + 32, 0x00);
    Bytes out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        mkstream::PutBytes(out, units[i]);
        if (i == 0 && glyph_row)
            mkstream::PutBytes(out, glyph_row_on);
    }
    return out;
}

TEST_F(GraphTest, KeyFramePlayPassesOverDataOfThePFramesSubType)
{
    int pictures = 0;
    const auto last_picture = [&](bool glyph_row, std::uint8_t key_frames_only, int shown) {
        engine::TqPlayGraph& graph = OpenGraph(1);
        graph.start();
        graph.SetIFramePlay(key_frames_only);
        Play(RawMpeg4(glyph_row));
        TearDown();
        pictures += shown;
        EXPECT_EQ(sink_.Pictures(), pictures);
        return sink_.LastPicture();
    };
    // Playing every frame, the glyph row reaches the pictures.
    EXPECT_NE(last_picture(true, 0, 11), last_picture(false, 0, 11));
    // Key frames only, its update is passed over with the P-frames.
    EXPECT_EQ(last_picture(true, 1, 2), last_picture(false, 1, 2));
}

TEST_F(GraphTest, BackwardKeyFramePlayDecodesOneKeyFramePerCall)
{
    engine::TqPlayGraph& graph = OpenGraph(1);
    graph.start();
    graph.SetBackIFramePlay(1);
    std::vector<Bytes> units = StreamUnits("cif_250");
    units.resize(60); // key frames at 1, 26 and 51
    EXPECT_EQ(Play(TqavRecording(units, RecordingOptions{})), engine::TqPlayGraph::kBackwardKeyFrameDone);
    EXPECT_EQ(sink_.Pictures(), 1);
    EXPECT_EQ(sink_.Calls().size(), 1u);
}

} // namespace
} // namespace graph_test
