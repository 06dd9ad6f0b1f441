// The map control's own layers, points, lines, areas and trails under Wine
// with the MapX stand-in: what the map holds after each GM method and the
// MapX calls that put it there (the journal).
#include "map_session.h"
#include "mapcontrol/model/great_circle.h"
#include "mapcontrol/model/point_list_text.h"
#include "mapcontrol/quillon_ids.h"
#include "standin_switches.h"
#include "while_error_box_open.h"
#include "window_steps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>

namespace {

using namespace quillon;
using quillon_test::CountStarting;
using quillon_test::HasLine;
using quillon_test::Journal;
using quillon_test::MapSession;

// A fixture that opens a fresh MapSession for each test. Its helpers build the arguments of a GM
// method in call order and expect each call to return the short 0.
class QuillonShapesTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        // Opening fails when the two controls cannot be created, which the message points to.
        ASSERT_TRUE(map_.Open()) << "are Quillon.ocx and MapX.ocx registered (Regocx.bat)?";
    }
    // Arguments in order: id, name, longitude, latitude, details, link label, links text, bitmap
    // name, centre flag. An empty bitmap name and a centre flag of 0 are the defaults; the
    // moved-point test passes a bitmap and 1.
    void DrawPoint(const wchar_t* id, const wchar_t* name, double lng, double lat, const wchar_t* gif = L"",
                   short centre = 0)
    {
        ui::DispatchArgs args;
        args.Bstr(id)
            .Bstr(name)
            .R8(lng)
            .R8(lat)
            .Bstr(L"details")
            .Bstr(L"Links:")
            .Bstr(L"a\r\nb\r\n")
            .Bstr(gif)
            .I2(centre);
        EXPECT_EQ(map_.CallI2(kGMDrawpoint, args), 0);
    }
    // The points are "longitude-latitude" pairs, each ended by a comma, such as
    // "116.3-39.9,116.4-39.95,".
    void Shape(DISPID method, const wchar_t* id, const wchar_t* points)
    {
        ui::DispatchArgs args;
        args.Bstr(id).Bstr(L"name").Bstr(points);
        EXPECT_EQ(map_.CallI2(method, args), 0);
    }
    // The trail's style short goes between its name and its points.
    void Trail(const wchar_t* id, short style, const wchar_t* points)
    {
        ui::DispatchArgs args;
        args.Bstr(id).Bstr(L"trail").I2(style).Bstr(points);
        EXPECT_EQ(map_.CallI2(kGMVehicledrawtrail, args), 0);
    }
    void ById(DISPID method, const wchar_t* id)
    {
        ui::DispatchArgs args;
        args.Bstr(id);
        EXPECT_EQ(map_.CallI2(method, args), 0);
    }
    MapSession map_;
};

TEST_F(QuillonShapesTest, LoadingTheMapAddsTheScaleBarAndTheThreeLayersWithTheirFields)
{
    Journal journal;
    map_.Load();
    const auto lines = journal.Take();
    // Loading fires exactly one event, recorded as "1:".
    ASSERT_EQ(map_.events.seen, std::vector<std::wstring>{L"1:"});
    const std::vector<std::wstring> names = {L"ScaleBar", L"Roads", L"Cars", L"Tracks", L"Trails"};
    EXPECT_EQ(map_.LayerNames(), names);
    // The first field is each layer's key.
    EXPECT_EQ(map_.Layer(L"Cars").GetKeyField(), L"标记");
    EXPECT_EQ(map_.Layer(L"Tracks").GetKeyField(), L"距离");
    EXPECT_EQ(map_.Layer(L"Trails").GetKeyField(), L"name");
    // Each of the six Chinese field names is added once with the same I4:16 and I4:0 arguments.
    // With the one "name" field at I4:50, that makes seven Fields calls in all.
    for (const char* field : {"标记", "车牌", "速度", "时间", "报警", "距离"})
        EXPECT_EQ(CountStarting(lines, std::string("Fields 6 method BSTR:\"") + field + "\" I4:16 I4:0 "), 1u)
            << field;
    EXPECT_EQ(CountStarting(lines, "Fields 6 method BSTR:\"name\" I4:50 I4:0 "), 1u);
    EXPECT_EQ(CountStarting(lines, "Fields 6 method"), 7u);
    // One MemTable LayerInfo call for each of the three layers the control adds: Cars, Tracks and
    // Trails.
    EXPECT_EQ(CountStarting(lines, "LayerInfo 2 method BSTR:\"TableStorageType\" BSTR:\"MemTable\""), 3u);
    EXPECT_EQ(CountStarting(lines, "LayerInfo 1 put I2:6 "), 3u);
    // Labels: bottom right for Cars and Trails, top centre for Tracks,
    // labelled automatically but Tracks; one dataset, of Cars.
    EXPECT_EQ(CountStarting(lines, "LabelProperties 14 put I2:8 "), 2u);
    EXPECT_EQ(CountStarting(lines, "LabelProperties 14 put I2:2 "), 1u);
    EXPECT_EQ(CountStarting(lines, "LabelProperties 6 put I2:0 "), 1u);
    EXPECT_EQ(CountStarting(lines, "Style 13 put I4:255 "), 3u);
    EXPECT_EQ(CountStarting(lines, "Layer 6 put BOOL:-1 "), 2u);
    EXPECT_EQ(CountStarting(lines, "Layer 6 put BOOL:0 "), 1u);
    EXPECT_EQ(CountStarting(lines, "Datasets 2 method I2:6 DISPATCH BSTR:\"Cars\" I4:0 "), 1u);
    EXPECT_EQ(CountStarting(lines, "Map 25 put I4:1 "), 1u);
    EXPECT_EQ(CountStarting(lines, "Map 28 put I4:15 "), 1u);
    EXPECT_EQ(CountStarting(lines, "Map 51 put I4:3 "), 1u);
    EXPECT_EQ(map_.MapTool(), 1001);
}

// The folder does not exist, so the call still returns 0 but fires no event and creates no Cars
// feature.
TEST_F(QuillonShapesTest, AMapFileThatDoesNotExistLoadsNothingAndFiresNothing)
{
    ui::DispatchArgs args;
    args.Bstr(L"C:\\no such folder\\none.gst").Bstr(L"english");
    EXPECT_EQ(map_.CallI2(kGMSethtmlfilepath, args), 0);
    quillon_test::Pump();
    EXPECT_TRUE(map_.events.seen.empty());
    EXPECT_TRUE(map_.Layer(L"Cars").IsEmpty());
    // Nothing to draw into: a point is no feature anywhere.
    DrawPoint(L"p", L"P", 116.4, 39.92);
    EXPECT_EQ(map_.FeaturesAt(L"Roads", 116.4, 39.92), -1);
}

TEST_F(QuillonShapesTest, APointDrawnTwiceMovesItsOneSymbolAndDeletingItEmptiesCars)
{
    map_.Load();
    DrawPoint(L"depot", L"Depot", 116.40, 39.92);
    EXPECT_EQ(map_.FeaturesAt(L"Cars", 116.40, 39.92), 1);
    // A search of Cars at the point's exact place, with distance 0, must find just the one symbol.
    CMapXFeatures found = [&] {
        CMapXPoint at;
        at.CreateDispatch(kPointProgId);
        at.Set(116.40, 39.92);
        return map_.Layer(L"Cars").SearchAtPoint(at, 0);
    }();
    ASSERT_EQ(found.GetCount(), 1);
    // With no bitmap given, the symbol uses PIN4-32.BMP, and its key value is the name "Depot",
    // not the id.
    EXPECT_EQ(found.Item(1).GetStyle().GetSymbolBitmapName(), L"PIN4-32.BMP");
    EXPECT_EQ(found.Item(1).GetKeyValue(), L"Depot");

    const double centre_x = map_.CentreX();
    // The same id moves the existing symbol instead of adding one. The centre flag 1 also centres
    // the map on the new place.
    DrawPoint(L"depot", L"Moved", 116.45, 39.90, L"Car1-32.bmp", 1);
    EXPECT_EQ(map_.FeaturesAt(L"Cars", 116.40, 39.92), 0);
    EXPECT_EQ(map_.FeaturesAt(L"Cars", 116.45, 39.90), 1);
    EXPECT_NE(map_.CentreX(), centre_x);
    EXPECT_NEAR(map_.CentreX(), 116.45, 1e-9);
    EXPECT_NEAR(map_.CentreY(), 39.90, 1e-9);

    DrawPoint(L"other", L"Other", 116.30, 39.95);
    // An unknown id is no error: the call still returns 0.
    ById(kGMDeletepoint, L"unknown");
    ById(kGMDeletepoint, L"depot");
    EXPECT_EQ(map_.FeaturesAt(L"Cars", 116.45, 39.90), 0);
    EXPECT_EQ(map_.FeaturesAt(L"Cars", 116.30, 39.95), 1);
    Journal journal;
    // Deleting all points is journalled as exactly one call of each of these two Layer methods.
    EXPECT_EQ(map_.CallI2(kGMDeleteallpoints), 0);
    const auto lines = journal.Take();
    EXPECT_EQ(map_.FeaturesAt(L"Cars", 116.30, 39.95), 0);
    EXPECT_EQ(CountStarting(lines, "Layer 22 method"), 1u);
    EXPECT_EQ(CountStarting(lines, "Layer 36 method"), 1u);
}

TEST_F(QuillonShapesTest, LinesAndAreasDrawOneRedSegmentPerPairAndDeleteThemAll)
{
    map_.Load();
    Journal drawing;
    // Three points give the line two segments. The area's four points, with the first repeated,
    // give three. That makes five segments, each with the same three style puts.
    Shape(kGMDrawline, L"road", L"116.3-39.9,116.4-39.95,116.5-39.9,");
    Shape(kGMDrawarea, L"zone", L"116.1-39.8,116.2-39.8,116.2-39.7,116.1-39.8,");
    auto lines = drawing.Take();
    EXPECT_EQ(CountStarting(lines, "Layer 21 method"), 5u);
    EXPECT_EQ(CountStarting(lines, "Style 2 put I4:255 "), 5u);
    EXPECT_EQ(CountStarting(lines, "Style 3 put I2:2 "), 5u);
    EXPECT_EQ(CountStarting(lines, "Style 4 put I2:3 "), 5u);
    // 116.4-39.95 ends the line's first segment and starts its second, so it is added twice.
    EXPECT_EQ(CountStarting(lines, "Points 5 method R8:116.400000 R8:39.950000 "), 2u);
    // The area is the open chain the host gave: the last pair closes it
    // because the host repeated the first point.
    EXPECT_EQ(CountStarting(lines, "Points 5 method R8:116.100000 R8:39.800000 "), 2u);
    // Each shape centres the map on its first point.
    EXPECT_NEAR(map_.CentreX(), 116.1, 1e-9);
    // 116.35-39.925 is the middle of the line's first segment.
    EXPECT_EQ(map_.FeaturesAt(L"Trails", 116.35, 39.925), 1);

    // An id already drawn keeps its first line.
    Journal again;
    Shape(kGMDrawline, L"road", L"0-0,1-1,");
    EXPECT_EQ(CountStarting(again.Take(), "Layer 21 method"), 0u);

    Journal deleting;
    // The second delete of the same id adds no Layer 22 call. The count stays at the line's two
    // segments, with one Map -550 call in all.
    ById(kGMDeleteline, L"road");
    ById(kGMDeleteline, L"road");
    lines = deleting.Take();
    EXPECT_EQ(CountStarting(lines, "Layer 22 method"), 2u);
    EXPECT_EQ(CountStarting(lines, "Map -550 method"), 1u);
    EXPECT_EQ(map_.FeaturesAt(L"Trails", 116.35, 39.925), 0);

    // Once deleted, the id can be drawn again, now as one segment. Deleting all trails then
    // removes four: this segment and the area's three.
    Shape(kGMDrawline, L"road", L"116.3-39.9,116.4-39.95,");
    Journal all;
    EXPECT_EQ(map_.CallI2(kGMDeletealltrail), 0);
    lines = all.Take();
    EXPECT_EQ(CountStarting(lines, "Layer 22 method"), 4u);
    EXPECT_EQ(CountStarting(lines, "Map -550 method"), 1u);
}

TEST_F(QuillonShapesTest, ADashedItemIsANegativeLongitudeOnlyForLines)
{
    map_.Load();
    struct Case
    {
        DISPID method;
        const char* first_point;
    };
    // For both line methods, the leading minus of "-73.5-40.7" is the longitude's sign. Areas and
    // trails split the pair at it, so their first point comes out as longitude 0 and latitude
    // 73.5.
    const Case cases[] = {
        {kGMDrawline, "R8:-73.500000 R8:40.700000 "},
        {kGMDrawlineEx, "R8:-73.500000 R8:40.700000 "},
        {kGMDrawarea, "R8:0.000000 R8:73.500000 "},
        {kGMVehicledrawtrail, "R8:0.000000 R8:73.500000 "},
    };
    for (const Case& c : cases) {
        Journal journal;
        ui::DispatchArgs args;
        args.Bstr(L"dashed").Bstr(L"name");
        // A trail takes its style before the points, and kGMDrawlineEx takes a short after them.
        if (c.method == kGMVehicledrawtrail)
            args.I2(0);
        args.Bstr(L"-73.5-40.7,116-39,");
        if (c.method == kGMDrawlineEx)
            args.I2(0);
        EXPECT_EQ(map_.CallI2(c.method, args), 0);
        const auto lines = journal.Take();
        EXPECT_EQ(CountStarting(lines, std::string("Points 5 method ") + c.first_point), 1u) << c.method;
        EXPECT_EQ(CountStarting(lines, "Layer 21 method"), 1u) << c.method;
        // Each case deletes "dashed" again. Otherwise the next case would find the id already
        // drawn and draw nothing.
        ui::DispatchArgs id;
        id.Bstr(L"dashed");
        if (c.method == kGMVehicledrawtrail || c.method == kGMDrawlineEx)
            id.I2(0);
        map_.CallI2(c.method == kGMDrawarea   ? kGMDeletearea
                    : c.method == kGMDrawline ? kGMDeleteline
                                              : kGMVehicledeleteonetrail,
                    id);
    }
    // One point draws nothing; a line without its final comma loses it.
    Journal journal;
    Shape(kGMDrawline, L"one", L"-73.5-40.7,");
    // "116-39,117-39" ends only one pair with a comma, so like "one" it has a single point and no
    // segment.
    Shape(kGMDrawline, L"cut", L"116-39,117-39");
    EXPECT_EQ(CountStarting(journal.Take(), "Layer 21 method"), 0u);
}

TEST_F(QuillonShapesTest, TrailsOfAreaAndTrackStyleAreKeptApartAndCentreOnlyWhenAsked)
{
    map_.Load();
    Journal journal;
    Trail(L"t", 1, L"116.1-39.1,116.2-39.2,");
    Trail(L"t", 1, L"116.1-39.1,116.2-39.2,"); // kept already
    Trail(L"t", 0, L"116.1-39.1,116.2-39.2,");
    Trail(L"t", 2, L"116.1-39.1,116.2-39.2,"); // a line, kept already
    // Only the first style-1 trail and the style-0 trail draw, one segment each. The repeat and
    // the style-2 line reuse what is kept.
    EXPECT_EQ(CountStarting(journal.Take(), "Layer 21 method"), 2u);
    EXPECT_NEAR(map_.CentreX(), 116.1, 1e-9);

    const double centre_x = map_.CentreX();
    ui::DispatchArgs quiet;
    // kGMDrawlineEx with a trailing 0 draws without moving the centre.
    quiet.Bstr(L"quiet").Bstr(L"q").Bstr(L"116.3-39.3,116.4-39.4,").I2(0);
    map_.CallI2(kGMDrawlineEx, quiet);
    EXPECT_EQ(map_.CentreX(), centre_x);

    Journal one;
    ui::DispatchArgs area;
    area.Bstr(L"t").I2(1);
    // Deleting style 1 of "t" removes only its own segment. The style-0 track with the same id and
    // points stays, still found at 116.15-39.15.
    EXPECT_EQ(map_.CallI2(kGMVehicledeleteonetrail, area), 0);
    auto lines = one.Take();
    EXPECT_EQ(CountStarting(lines, "Layer 22 method"), 1u);
    EXPECT_EQ(map_.FeaturesAt(L"Trails", 116.15, 39.15), 1); // the track stays

    Journal all;
    EXPECT_EQ(map_.CallI2(kGMVehicledeletealltrail), 0);
    lines = all.Take();
    // The two segments left, the style-0 track and the "quiet" line, are deleted with one Map -550
    // call.
    EXPECT_EQ(CountStarting(lines, "Layer 22 method"), 2u);
    EXPECT_EQ(CountStarting(lines, "Map -550 method"), 1u);
    EXPECT_EQ(map_.FeaturesAt(L"Trails", 116.15, 39.15), 0);
}

// The centring of a new line, area or trail fails in its view change, and
// the control's error box runs a loop in which the host draws the same id:
// the id keeps one drawing, which its delete removes whole.
TEST_F(QuillonShapesTest, AnIdDrawnAgainWhileItsCentringsErrorBoxIsOpenKeepsOneDrawing)
{
    map_.Load();
    // Deletes one trail by id and style, expecting 0.
    const auto remove_trail = [&](const wchar_t* id, short style) {
        ui::DispatchArgs args;
        args.Bstr(id).I2(style);
        EXPECT_EQ(map_.CallI2(kGMVehicledeleteonetrail, args), 0);
    };
    struct Case
    {
        const char* name;
        double longitude; // of the first point; the segment runs 0.02 east and north
        std::function<void(const wchar_t* points)> draw;
        std::function<void()> remove;
    };
    const Case cases[] = {
        {"a line", 116.30, [&](const wchar_t* points) { Shape(kGMDrawline, L"L", points); },
         [&] { ById(kGMDeleteline, L"L"); }},
        {"an area", 116.35, [&](const wchar_t* points) { Shape(kGMDrawarea, L"A", points); },
         [&] { ById(kGMDeletearea, L"A"); }},
        {"a track trail", 116.40, [&](const wchar_t* points) { Trail(L"T", 0, points); },
         [&] { remove_trail(L"T", 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // to_wstring gives six decimals, so the line's points read
        // "116.300000-39.90,116.320000-39.92,".
        const std::wstring points =
            std::to_wstring(c.longitude) + L"-39.90," + std::to_wstring(c.longitude + 0.02) + L"-39.92,";
        const auto draw = [&] { c.draw(points.c_str()); };
        {
            // The box helper and the fail switch both end with this block, before the drawing is
            // checked.
            const quillon_test::WhileErrorBoxOpen again(GetAncestor(map_.Control(), GA_ROOT), draw);
            // The control's own zoom read passes, its handler's fails.
            const quillon_test::FailSwitch fail(L"Map 7 get #2");
            draw();
            // The failed view change must have shown the control's error box.
            EXPECT_NE(again.box(), nullptr);
        }
        // The segment's middle lies 0.01 east and north of its first point, for example
        // 116.31-39.91 for the line. Exactly one feature must be found there despite the second
        // draw.
        EXPECT_EQ(map_.FeaturesAt(L"Trails", c.longitude + 0.01, 39.91), 1);
        c.remove();
        EXPECT_EQ(map_.FeaturesAt(L"Trails", c.longitude + 0.01, 39.91), 0);
    }
}

TEST_F(QuillonShapesTest, RouteLengthDistanceToARouteAndTheAreaCheckAnswerWithoutDrawing)
{
    map_.Load();
    Journal journal;
    ui::DispatchArgs route;
    route.Bstr(L"116-39,117-39,117-40,");
    // Three points give two segments and so two Map 37 calls, the first from 116-39 to 117-39. No
    // feature is drawn.
    const double metres = map_.CallR8(kGMGetdistancebylnglats, route);
    const auto lines = journal.Take();
    EXPECT_EQ(CountStarting(lines, "Map 37 method R8:116.000000 R8:39.000000 R8:117.000000 R8:39.000000 "),
              1u);
    EXPECT_EQ(CountStarting(lines, "Map 37 method"), 2u);
    EXPECT_EQ(CountStarting(lines, "Layer 21 method"), 0u);
    // One degree of longitude at latitude 39 is about 111320 × cos 39° ≈ 86500 m, and one degree
    // of latitude is about 111320 m. The sum is allowed 2000 m either way.
    EXPECT_NEAR(metres, 86500 + 111320, 2000);

    // An empty list, one point with its comma, and one point without it all measure 0.
    for (const wchar_t* nothing : {L"", L"116-39,", L"116-39"}) {
        ui::DispatchArgs args;
        args.Bstr(nothing);
        EXPECT_EQ(map_.CallR8(kGMGetdistancebylnglats, args), 0) << nothing;
    }

    ui::DispatchArgs near_line;
    near_line.R8(116.5).R8(39.5).Bstr(L"116-39,117-39,");
    // The expected distance comes from the model's own parser and DistanceToPolyline, which takes
    // latitude before longitude.
    const std::vector<LngLat> line = ParsePointList(L"116-39,117-39,", MinusSearch::FromFirstCharacter);
    EXPECT_DOUBLE_EQ(map_.CallR8(kGMGetdistancelnglattoline, near_line),
                     DistanceToPolyline(line, 39.5, 116.5));
    ui::DispatchArgs no_line;
    no_line.R8(116.5).R8(39.5).Bstr(L"116-39,");
    // A single point is no segment, so the answer is kNoSegmentDistance.
    EXPECT_EQ(map_.CallR8(kGMGetdistancelnglattoline, no_line), kNoSegmentDistance);

    struct Case
    {
        double lng;
        double lat;
        const wchar_t* area;
        short state;
    };
    const wchar_t* square = L"116-39,117-39,117-40,116-40,";
    // Inside the square gives 1. East of it gives 0, and so does a point on its west edge. An
    // empty area gives -1, and two points, which enclose nothing, give 0.
    const Case cases[] = {
        {116.5, 39.5, square, 1},
        {117.5, 39.5, square, 0},
        {116.0, 39.5, square, 0},
        {116.5, 39.5, L"", -1},
        {116.5, 39.5, L"116-39,117-40,", 0},
    };
    for (const Case& c : cases) {
        ui::DispatchArgs args;
        args.R8(c.lng).R8(c.lat).Bstr(c.area);
        EXPECT_EQ(map_.CallI2(kGMChecklnglatinarea, args), c.state) << c.lng << " " << c.area;
    }
}

TEST_F(QuillonShapesTest, ClosingTheMapRemovesEveryPointLineAndTrailItDrew)
{
    map_.Load();
    DrawPoint(L"p", L"P", 116.4, 39.92);
    Shape(kGMDrawline, L"l", L"116.3-39.9,116.4-39.95,");
    Trail(L"t", 1, L"116.1-39.1,116.2-39.2,116.3-39.1,");
    Journal journal;
    map_.Close();
    const auto lines = journal.Take();
    // The point, the line's one segment and the trail's two segments make four deletes.
    EXPECT_EQ(CountStarting(lines, "Layer 22 method"), 4u);
}

// A delete the map refuses ends the call; what was deleted before it is
// forgotten, so that the host's retry deletes each of the rest once (a
// MapX that refuses unknown ids would refuse the retry for good).
TEST_F(QuillonShapesTest, ARetryAfterARefusedDeleteDeletesEachFeatureOnce)
{
    map_.Load();
    // Four clicks in a row on y = 240 make three drawn lines, one between each pair of clicks.
    const auto click_three_lines = [&] {
        for (int x : {200, 260, 320, 380})
            map_.ClickMap(x, 240);
    };
    // True when the dispatch call itself succeeded, whatever short it returned.
    const auto call = [&](DISPID method, ui::DispatchArgs& args) {
        ui::DispatchResult result;
        map_.Call(method, args, &result);
        return result.Succeeded();
    };
    // A null id passes no arguments, as the delete-all and close methods need.
    const auto remove = [&](DISPID method, const wchar_t* id) {
        ui::DispatchArgs args;
        if (id)
            args.Bstr(id);
        return call(method, args);
    };
    struct Case
    {
        const char* name;
        std::function<void()> draw;
        std::function<bool()> remove; // true when done
    };
    // Each case makes exactly three features: three segments of a four-point line, three points,
    // or three clicked lines.
    const Case cases[] = {
        {"a line", [&] { Shape(kGMDrawline, L"L", L"116.40-39.92,116.41-39.92,116.42-39.93,116.43-39.93,"); },
         [&] { return remove(kGMDeleteline, L"L"); }},
        {"every point",
         [&] {
             DrawPoint(L"a", L"A", 116.40, 39.92);
             DrawPoint(L"b", L"B", 116.41, 39.92);
             DrawPoint(L"c", L"C", 116.42, 39.92);
         },
         [&] { return remove(kGMDeleteallpoints, nullptr); }},
        {"a measured distance",
         [&] {
             ui::DispatchArgs none;
             call(kGMOpenmeasuredistance, none);
             click_three_lines();
         },
         [&] { return remove(kGMClosemeasuredistance, nullptr); }},
        {"a drawn trail",
         [&] {
             ui::DispatchArgs open;
             open.I2(0);
             call(kGMVehicleopendrawtrail, open);
             click_three_lines();
         },
         [&] { return remove(kGMVehicleclosedrawtrail, nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.draw();
        Journal journal;
        {
            // The second Layer 22 call is refused, so the first try deletes one feature and then
            // fails.
            const quillon_test::FailSwitch refuse(L"Layer 22 method #2");
            EXPECT_FALSE(c.remove());
        }
        // The retry must succeed, deleting only the two features left.
        EXPECT_TRUE(c.remove());
        // The deletes the map did, by their arguments (the feature id).
        std::map<std::string, int> deleted;
        for (const std::string& line : journal.Take()) {
            // Only deletes that returned success count, keyed by the text before the result: the
            // method and its arguments.
            const std::size_t done = line.find(" -> 0x00000000");
            if (line.rfind("Layer 22 method ", 0) == 0 && done != std::string::npos)
                ++deleted[line.substr(0, done)];
        }
        // Three distinct features, each deleted exactly once across the failed try and the retry.
        EXPECT_EQ(deleted.size(), 3u);
        for (const auto& [deletion, count] : deleted)
            EXPECT_EQ(count, 1) << deletion;
    }
}

} // namespace
