/*
 * Tests the play graph's control calls on a graph opened on the fixture's test port: a fixed
 * display rate that overrides the speed rate, stepping one picture while paused, and decoding with
 * output turned off. Each test opens and starts the graph, sets the control, feeds a short
 * recording built from the first units of the cif_250 stream, and then checks what the recording
 * sink received and what the graph reports.
 */
#include "tests/engine/graph_win32/graph_fixture.h"

#include <algorithm>

namespace graph_test {
namespace {

// Keeps the first count access units of cif_250, so a recording can be made from a few pictures.
std::vector<Bytes> FirstUnits(std::size_t count)
{
    std::vector<Bytes> units = StreamUnits("cif_250");
    units.resize(count);
    return units;
}

TEST_F(GraphTest, AFixedRateReplacesTheSpeedRateUntilItIsEnded)
{
    engine::TqPlayGraph& graph = OpenGraph(0);
    graph.start();
    EXPECT_FALSE(graph.SetFixedRate(251));
    EXPECT_TRUE(graph.SetFixedRate(50));
    Play(TqavRecording(FirstUnits(3), RecordingOptions{}));
    // The fixed rate, not the recording's 25, is the rate the graph reports for display.
    EXPECT_EQ(graph.GetDisplayRate(), 50);
    // Rate 0 ends the fixed rate, and the display rate falls back to the recording's 25 at normal
    // speed.
    EXPECT_TRUE(graph.SetFixedRate(0));
    EXPECT_EQ(graph.GetDisplayRate(), 25);
}

TEST_F(GraphTest, StepOneShowsOneQueuedPictureWhilePaused)
{
    engine::TqPlayGraph& graph = OpenGraph(0);
    graph.start();
    graph.Pause();
    Play(TqavRecording(FirstUnits(4), RecordingOptions{})); // the first is shown at once, 3 wait
    EXPECT_EQ(sink_.Pictures(), 1);
    std::uint32_t queued = 0;
    graph.GetQueuedPictures(&queued);
    EXPECT_EQ(queued, 3u);
    EXPECT_EQ(graph.StepOne(), 0);
    EXPECT_EQ(sink_.Pictures(), 2);
    graph.GetQueuedPictures(&queued);
    EXPECT_EQ(queued, 2u);
}

TEST_F(GraphTest, StepOneIsRefusedWithoutPacing)
{
    // With no_render set to 1 there is no pacing, so StepOne returns -1 instead of showing a
    // picture.
    EXPECT_EQ(OpenGraph(1).StepOne(), -1);
}

TEST_F(GraphTest, SilentDecodingShowsNothingAndRefreshGivesThePicture)
{
    engine::TqPlayGraph& graph = OpenGraph(0);
    graph.start();
    graph.SetOutputEnabled(0);
    Play(TqavRecording(FirstUnits(5), RecordingOptions{}));
    EXPECT_EQ(sink_.Pictures(), 0);
    EXPECT_EQ(sink_.EmptyPictures(), 0);
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // The sink saw nothing, yet the graph kept the last decoded picture, and RefreshPicture
    // returns it with its size.
    const std::uint8_t* picture = graph.RefreshPicture(&width, &height);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(width, 352u);
    EXPECT_EQ(height, 288u);
    EXPECT_EQ(graph.GetLastPicture(), picture);
    const std::uint8_t* luma_end = picture + 352 * 288;
    // Counts zeros over the luma plane only (352 x 288 = 101376 bytes); a plane of nothing but
    // zeros would be a blank picture.
    EXPECT_NE(std::count(picture, luma_end, 0), 352 * 288) << "the decoded picture, not a blank one";
}

} // namespace
} // namespace graph_test
