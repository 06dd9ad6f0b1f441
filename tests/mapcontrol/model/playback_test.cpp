// The marker window of a replayed route and the reading of its lists.
#include "mapcontrol/model/playback.h"

#include <gtest/gtest.h>

namespace {

using quillon::VehiclePosition;

// Markers kept as flags; a refused marker leaves its flag clear.
class FlagMarkers final : public quillon::PlaybackMarkers
{
  public:
    // One flag per marker index, all clear at the start. at() throws for any index outside
    // 0..Count()-1, so a stray index fails the test.
    explicit FlagMarkers(std::int32_t count) : shown_(static_cast<std::size_t>(count)) {}

    std::int32_t Count() const override { return static_cast<std::int32_t>(shown_.size()); }
    bool HasMarker(std::int32_t index) const override { return shown_.at(static_cast<std::size_t>(index)); }
    // When refuse is set, ShowMarker fails and the flag is left clear.
    bool ShowMarker(std::int32_t index) override
    {
        shown_.at(static_cast<std::size_t>(index)) = !refuse;
        return !refuse;
    }
    void DeleteMarker(std::int32_t index) override { shown_.at(static_cast<std::size_t>(index)) = false; }
    // RemoveMarker counts its calls, which DeleteMarker does not, so tests can tell which of the
    // two the playback code used.
    void RemoveMarker(std::int32_t index) override
    {
        shown_.at(static_cast<std::size_t>(index)) = false;
        ++removed;
    }

    // The host's played positions (0 = first point given) that carry a marker.
    std::vector<std::int32_t> PlayedWithMarkers() const
    {
        std::vector<std::int32_t> played;
        for (std::int32_t p = 0; p < Count(); ++p) {
            // The route is held reversed: played position p sits at index Count()-1-p. With 100
            // markers, played position 10 is index 89.
            if (shown_[static_cast<std::size_t>(Count() - 1 - p)])
                played.push_back(p);
        }
        return played;
    }

    bool refuse = false;
    int removed = 0;

  private:
    std::vector<bool> shown_;
};

// An inclusive range, which is empty when first > last.
std::vector<std::int32_t> Range(std::int32_t first, std::int32_t last)
{
    std::vector<std::int32_t> values;
    for (std::int32_t v = first; v <= last; ++v)
        values.push_back(v);
    return values;
}

constexpr std::int32_t kFollowPoints = 50;

// A fresh replay played one point after the other up to `last`.
std::int32_t StepTo(FlagMarkers& markers, std::int32_t last)
{
    // The last index is the first point of the route, so current starts before any step.
    std::int32_t current = markers.Count() - 1;
    for (std::int32_t num = 0; num <= last; ++num)
        quillon::SetPlaybackParameter(markers, num, kFollowPoints, &current);
    return current;
}

// With 50 follow points, stepping to 60 leaves 10 to 60 marked, which is 51 points.
TEST(Playback, SteppingKeepsTheLastFiftyOneShownPoints)
{
    FlagMarkers markers(100);
    std::int32_t current = StepTo(markers, 60);
    EXPECT_EQ(markers.PlayedWithMarkers(), Range(10, 60));
    // Played 60 is index 100 - 1 - 60 = 39, and current ends one below it at 38.
    EXPECT_EQ(current, 100 - 60 - 2); // stepped on past the shown point
}

TEST(Playback, JumpForwardDrawsOnlyTheWindow)
{
    FlagMarkers markers(300);
    std::int32_t current = StepTo(markers, 5);
    // Jumping from 5 to 200 draws only 150 to 200. The six markers of 0 to 5 go through
    // RemoveMarker.
    quillon::SetPlaybackParameter(markers, 200, kFollowPoints, &current);
    EXPECT_EQ(markers.PlayedWithMarkers(), Range(150, 200));
    EXPECT_EQ(markers.removed, 6);
}

TEST(Playback, JumpBackRemovesTheUnplayedMarkers)
{
    FlagMarkers markers(300);
    std::int32_t current = StepTo(markers, 100);
    quillon::SetPlaybackParameter(markers, 20, kFollowPoints, &current);
    // After the jump back from 100 to 20, every other marker, 0 to 19 among them, is clear.
    EXPECT_EQ(markers.PlayedWithMarkers(), std::vector<std::int32_t>{20});
}

TEST(Playback, OutsideTheRouteChangesNoMarker)
{
    // Indexes outside 0..9, including both ends of the 32-bit range.
    for (const std::int32_t num : {10, 11, -1, -2147483647 - 1, 2147483647}) {
        FlagMarkers markers(10);
        std::int32_t current = 9;
        // Playing 3 first gives a known set of markers to compare against.
        quillon::SetPlaybackParameter(markers, 3, kFollowPoints, &current);
        const std::vector<std::int32_t> before = markers.PlayedWithMarkers();
        quillon::SetPlaybackParameter(markers, num, kFollowPoints, &current);
        EXPECT_EQ(markers.PlayedWithMarkers(), before) << num;
        // The index is stored; advancing from it shows nothing.
        quillon::AdvancePlaybackPoint(markers, kFollowPoints, &current);
        EXPECT_EQ(markers.PlayedWithMarkers(), before) << num;
    }
}

TEST(Playback, NegativeFollowPointsNeverRemoves)
{
    FlagMarkers markers(40);
    std::int32_t current = 39;
    // The window end lies ahead of the shown point then: nothing behind it goes.
    quillon::SetPlaybackParameter(markers, 0, -5, &current);
    quillon::SetPlaybackParameter(markers, 30, -5, &current);
    // With -5 follow points, every point from 0 to 30 keeps its marker and RemoveMarker is never
    // called.
    EXPECT_EQ(markers.PlayedWithMarkers(), Range(0, 30));
    EXPECT_EQ(markers.removed, 0);
}

TEST(Playback, RefusedMarkerKeepsTheIndex)
{
    FlagMarkers markers(3);
    markers.refuse = true;
    std::int32_t current = 2;
    quillon::AdvancePlaybackPoint(markers, kFollowPoints, &current);
    // ShowMarker fails, so current stays at 2 instead of moving to the next index.
    EXPECT_EQ(current, 2);
}

TEST(Playback, ReadsListsInReverseAndShortListsAsEmpty)
{
    // The point count follows the comma-ended longitudes. Latitudes, times and speeds are matched
    // by position, and missing entries read as 0 or empty. There are three longitudes, so the
    // fourth speed, 7km/h, is unused. Because the list is reversed, point 0 takes the third speed.
    const std::vector<VehiclePosition> points = quillon::ReadPlaybackPoints(
        L"1,2,3,", L"10,20,", L"08:00:00,", L"12345678901234567890km/h,5km/h,6km/h,7km/h,");
    ASSERT_EQ(points.size(), 3u);
    // Element 0 is the last position given.
    EXPECT_EQ(points[0].longitude, 3);
    EXPECT_EQ(points[0].latitude, 0);
    EXPECT_EQ(points[0].time.Text(), L"");
    EXPECT_EQ(points[0].speed.Text(), L"6km/h");
    EXPECT_EQ(points[1].latitude, 20);
    EXPECT_EQ(points[2].longitude, 1);
    EXPECT_EQ(points[2].time.Text(), L"08:00:00");
    EXPECT_EQ(points[2].speed.Text(), L"1234567890123456789"); // 19 characters and the terminator
    // Without the final comma, "2" is lost and one point remains.
    EXPECT_TRUE(quillon::ReadPlaybackPoints(L"1,2", L"", L"", L"").size() == 1);
    // With no longitudes there are no points, whatever the other lists hold.
    EXPECT_TRUE(quillon::ReadPlaybackPoints(L"", L"1,", L"x,", L"y,").empty());
}

TEST(Playback, EmptyRouteShowsNothing)
{
    // With an empty route, any marker access would throw from at(). Neither call touches a marker
    // or moves current from -1.
    FlagMarkers markers(0);
    std::int32_t current = -1;
    quillon::AdvancePlaybackPoint(markers, kFollowPoints, &current);
    quillon::SetPlaybackParameter(markers, 0, kFollowPoints, &current);
    EXPECT_EQ(current, -1);
    EXPECT_TRUE(markers.PlayedWithMarkers().empty());
}

} // namespace
