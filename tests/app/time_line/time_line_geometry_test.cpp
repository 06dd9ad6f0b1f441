// The time line's mappings, drags, cut marks and cut view, as tables.
#include "app/dialogs/time_line/time_line_geometry.h"

#include <gtest/gtest.h>

#include <ostream>

namespace kestrin {

// Compares all four edges, so that EXPECT_EQ can take rectangles; being in kestrin, it is found
// for TimeLineRect by argument-dependent lookup.
bool operator==(const TimeLineRect& a, const TimeLineRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Lets a failing check print the rectangle's four edges.
std::ostream& operator<<(std::ostream& out, const TimeLineRect& r)
{
    return out << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}

} // namespace kestrin

namespace {

using kestrin::CutMarks;
using kestrin::TimeLineFrame;
using kestrin::TimeLineRect;

// A client 600 pixels wide: the track runs from 20 to 520 (W = 500).
constexpr TimeLineFrame kThousand{600, 0, 1000};
// Minimum equals maximum, so there is no range to map.
constexpr TimeLineFrame kEmptyRange{600, 0, 0};
constexpr TimeLineFrame kNarrow{100, 0, 1000}; // W = 0
// With the track's margins of 20 on the left and 80 on the right, W = 90 - 100 = -10.
constexpr TimeLineFrame kNarrower{90, 0, 1000};

// One mapping case: the frame, the input value or pixel, and the expected result.
struct MapCase
{
    TimeLineFrame frame;
    int in, expected;
};

TEST(TimeLineGeometry, ValueToPixelTruncates)
{
    // x = 20 + W × (value - minimum) / (maximum - minimum), truncated: 333 gives 20 + 166 = 186,
    // and 600 in 100..1100 gives 20 + 250 = 270. An empty range or a W of zero or less puts every
    // value at 20.
    const MapCase cases[] = {
        {kThousand, 0, 20},           {kThousand, 500, 270},
        {kThousand, 1000, 520},       {kThousand, 333, 186}, // 500 x 333 / 1000 = 166.5
        {{600, 100, 1100}, 600, 270}, {kEmptyRange, 0, 20},
        {kNarrow, 500, 20},           {kNarrower, 500, 20},
    };
    for (const MapCase& c : cases)
        EXPECT_EQ(kestrin::TimeLineValueToX(c.frame, c.in), c.expected) << "value " << c.in;
}

TEST(TimeLineGeometry, ThumbPixelToValue)
{
    // value = minimum + (x - 20) × (maximum - minimum) / W, truncated: 271 gives 251 × 2 = 502.
    // Without a range or a track the result is the minimum, 0.
    const MapCase cases[] = {
        {kThousand, 270, 500}, // a click in the middle of the track
        {kThousand, 20, 0},           {kThousand, 520, 1000}, {kThousand, 271, 502},
        {kThousand, 186, 332}, // the way back truncates as well
        {{600, 100, 1100}, 270, 600}, {kEmptyRange, 270, 0},  {kNarrow, 270, 0},
        {kNarrower, 270, 0},
    };
    for (const MapCase& c : cases)
        EXPECT_EQ(kestrin::TimeLineThumbValue(c.frame, c.in), c.expected) << "x " << c.in;
}

TEST(TimeLineGeometry, HandlePixelToValueInSinglePrecision)
{
    // Unlike the thumb, the handle's value is worked in float before truncation, so 273, which the
    // thumb maps to 506, gives 505 as well.
    const MapCase cases[] = {
        {kThousand, 270, 500}, {kThousand, 271, 501}, // 0.502f x 1000 = 501.99997; in double it is 502
        {kThousand, 273, 505}, {kThousand, 20, 0},    {kThousand, 520, 1000},
        {kEmptyRange, 271, 0}, {kNarrow, 271, 0},
    };
    for (const MapCase& c : cases)
        EXPECT_EQ(kestrin::TimeLineHandleValue(c.frame, c.in), c.expected) << "x " << c.in;
}

TEST(TimeLineGeometry, ThumbAndHandlesStandOnTheirPixel)
{
    // The thumb spans 6 pixels left and 7 right of its centre; the start handle is 15 pixels
    // ending at its pixel and the end handle 15 pixels starting at it.
    EXPECT_EQ(kestrin::TimeLineThumbRect(270), (TimeLineRect{264, 25, 277, 55}));
    EXPECT_EQ(kestrin::TimeLineStartHandleRect(120), (TimeLineRect{105, 20, 120, 46}));
    EXPECT_EQ(kestrin::TimeLineEndHandleRect(120), (TimeLineRect{120, 20, 135, 46}));
}

TEST(TimeLineGeometry, DragsStayWithinTheirBounds)
{
    struct Case
    {
        const char* what;
        int got, expected;
    };
    // The thumb is kept within 20..520 and does not move at all without a track; the start handle
    // is kept within 20 and the end handle's pixel, the end handle within the start handle's pixel
    // and 520, so 100 + 250 = 350 stops at 300.
    const Case cases[] = {
        {"thumb moves", kestrin::TimeLineDragThumb(kThousand, 270, 10), 280},
        {"thumb past the end", kestrin::TimeLineDragThumb(kThousand, 500, 100), 520},
        {"thumb past the start", kestrin::TimeLineDragThumb(kThousand, 30, -50), 20},
        {"thumb without a track", kestrin::TimeLineDragThumb(kNarrower, 30, 5), 30},
        {"start handle moves", kestrin::TimeLineDragStartHandle(kThousand, 100, 10, 300), 110},
        {"start handle onto the end handle", kestrin::TimeLineDragStartHandle(kThousand, 100, 250, 300), 300},
        {"start handle past the start", kestrin::TimeLineDragStartHandle(kThousand, 30, -50, 300), 20},
        {"end handle moves", kestrin::TimeLineDragEndHandle(kThousand, 400, -10, 100), 390},
        {"end handle past the end", kestrin::TimeLineDragEndHandle(kThousand, 400, 200, 100), 520},
        {"end handle onto the start handle", kestrin::TimeLineDragEndHandle(kThousand, 150, -100, 100), 100},
        {"end handle without a track", kestrin::TimeLineDragEndHandle(kNarrower, 20, 5, 20), 20},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST(TimeLineGeometry, SetCutPointMarksFromThePreviousEnd)
{
    // The marks after one SetCutPoint and where PlaceCutMarks puts them: the start bracket is 12
    // wide and ends on its pixel, the end bracket starts on its pixel. When start lies after end,
    // as 500 and 300 do, the two brackets and their bitmaps change places.
    struct Step
    {
        int value;
        CutMarks marks;
        TimeLineRect start_rect;
        unsigned start_bitmap;
        TimeLineRect end_rect;
        unsigned end_bitmap;
    };
    // 200, 500, 300 at pixels 120, 270, 170.
    const Step steps[] = {
        {200, {0, 200}, {8, 7, 20, 25}, 293, {120, 7, 132, 25}, 304},
        {500, {200, 500}, {108, 7, 120, 25}, 293, {270, 7, 282, 25}, 304},
        {300, {500, 300}, {270, 7, 282, 25}, 304, {158, 7, 170, 25}, 293}, // the brackets exchanged
    };
    // The marks carry from step to step, since each SetCutPoint moves the previous end to the
    // start.
    CutMarks marks;
    for (const Step& s : steps) {
        marks = kestrin::SetCutPoint(marks, s.value);
        EXPECT_EQ(marks.start, s.marks.start) << s.value;
        EXPECT_EQ(marks.end, s.marks.end) << s.value;
        const kestrin::CutMarkPlaces places = kestrin::PlaceCutMarks(kThousand, marks);
        EXPECT_EQ(places.start.rect, s.start_rect) << s.value;
        EXPECT_EQ(places.start.bitmap, s.start_bitmap) << s.value;
        EXPECT_EQ(places.end.rect, s.end_rect) << s.value;
        EXPECT_EQ(places.end.bitmap, s.end_bitmap) << s.value;
    }
}

TEST(TimeLineGeometry, ClearedMarksShowNothing)
{
    // Marks left at their defaults place no bitmap at all.
    const kestrin::CutMarkPlaces places = kestrin::PlaceCutMarks(kThousand, CutMarks{});
    EXPECT_EQ(places.start.bitmap, 0u);
    EXPECT_EQ(places.end.bitmap, 0u);
}

TEST(TimeLineGeometry, CurrentTimeGoesLeftOfTheThumbNearTheEnd)
{
    struct Case
    {
        int centre;
        TimeLineRect expected;
    };
    // The box is 44 wide and starts 5 pixels right of the thumb: centre 270 gives thumb right 277
    // and box 282..326. Centre 465 would end at 521, past 520, so the box moves to end 2 pixels
    // left of the thumb's left edge 459.
    const Case cases[] = {
        {270, {282, 9, 326, 25}},
        {464, {476, 9, 520, 25}}, // ends on the track's right end
        {465, {413, 9, 457, 25}}, // would pass it: ends 2 pixels left of the thumb
        {520, {468, 9, 512, 25}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kestrin::TimeLineCurrentTimeBox(kThousand, kestrin::TimeLineThumbRect(c.centre)),
                  c.expected)
            << "centre " << c.centre;
}

TEST(TimeLineGeometry, CutTimesStandUnderTheHandlesAtBothEnds)
{
    // Both boxes are 44 wide and 16 tall, one at each end of the track.
    EXPECT_EQ(kestrin::TimeLineCutStartTimeBox(kThousand), (TimeLineRect{20, 43, 64, 59}));
    EXPECT_EQ(kestrin::TimeLineCutEndTimeBox(kThousand), (TimeLineRect{476, 43, 520, 59}));
}

TEST(TimeLineGeometry, CutViewRoundsAndKeepsThePercentsApart)
{
    struct Case
    {
        int minimum, maximum, start, end;
        bool reset;
        int begin, finish;
    };
    // Percent = 100 × (value - minimum) / (maximum - minimum), rounded half up. When start and end
    // round to the same percent, begin drops by one (370 and 372 give 36, 37), unless begin is 0,
    // when end rises instead (0 and 4 give 0, 1). Equal handles or an empty range ask for a reset.
    const Case cases[] = {
        {0, 1000, 400, 400, true, 0, 0}, // the handles meet
        {0, 1000, 0, 1000, false, 0, 100},
        {0, 1000, 200, 705, false, 20, 71}, // 70.5 rounds up
        {0, 1000, 370, 372, false, 36, 37}, // both round to 37
        {0, 1000, 0, 4, false, 0, 1},       // both round to 0
        {0, 1000, 996, 1000, false, 99, 100},
        {100, 1100, 100, 1100, false, 0, 100},
        {0, 0, 0, 0, true, 0, 0}, // no range
    };
    for (const Case& c : cases) {
        const kestrin::CutViewPercents got = kestrin::CutViewRange(c.minimum, c.maximum, c.start, c.end);
        EXPECT_EQ(got.reset, c.reset) << c.start << ".." << c.end;
        // Begin and end are only compared when no reset is asked for.
        if (!c.reset) {
            EXPECT_EQ(got.begin, c.begin) << c.start << ".." << c.end;
            EXPECT_EQ(got.end, c.finish) << c.start << ".." << c.end;
        }
    }
}

} // namespace
