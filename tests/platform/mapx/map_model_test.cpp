// The contract the map control relies on: conditions with quotes, the
// distance unit, feature ids per layer, the searches and the view.
#include "platform/mapx/map_model.h"
#include "platform/mapx/map_view.h"
#include "platform/mapx/search_condition.h"

#include <gtest/gtest.h>

namespace {

using namespace mapx;

// One case: the condition, the key value it is matched against, whether parsing should succeed
// and, if it does, whether the value should match.
struct ConditionCase
{
    const wchar_t* condition;
    const wchar_t* value;
    bool parsed;
    bool matches;
};

TEST(SearchCondition, ReadsMapxSyntaxWithEscapedQuotes)
{
    // Both "=" and "like" ignore letter case; "=" needs the whole value, while "like" takes % for
    // any run of characters, the empty run included.
    const ConditionCase cases[] = {
        {L"Name like \"%park%\"", L"Central Park East", true, true},
        {L"Name like \"%park%\"", L"Harbour", true, false},
        {L"Name like \"ha%\"", L"Harbour", true, true},
        {L"Name=\"Harbour\"", L"harbour", true, true},
        {L"Name = \"Harbour\"", L"Harbour Gate", true, false},
        // The quote of the text is doubled; it is part of the name.
        {L"Name=\"Say \"\"hi\"\"\"", L"Say \"hi\"", true, true},
        {L"Name like \"%\"\"%\"", L"a\"b", true, true},
        {L"Name like \"%\"\"%\"", L"ab", true, false},
        {L"Name like \"%a%b%c\"", L"xaybzc", true, true},
        {L"Name like \"%a%b%c\"", L"xaybzcd", true, false},
        {L"Name like \"%%%%\"", L"", true, true},
        // A single quote inside ends the literal early: what follows is no condition.
        {L"Name=\"Say \"hi\"\"", L"Say \"hi\"", false, false},
        {L"Name=\"open", L"open", false, false},
        {L"=\"x\"", L"x", false, false},
        {L"Name contains \"x\"", L"x", false, false},
    };
    // The match is checked only for conditions that parse, since a failed parse leaves nothing to
    // match.
    for (const ConditionCase& c : cases) {
        SearchCondition condition;
        EXPECT_EQ(ParseSearchCondition(c.condition, &condition), c.parsed)
            << testing::PrintToString(c.condition);
        if (c.parsed) {
            EXPECT_EQ(MatchesCondition(condition, c.value), c.matches) << testing::PrintToString(c.condition);
        }
    }
}

TEST(SearchCondition, ManyWildcardsDoNotBacktrackWithoutEnd)
{
    // A name typed with many percent signs meets a long key value.
    SearchCondition condition;
    // Sixty % signs before "b" meet 5000 letters a; the test checks that such input finishes, with
    // no match without the b and a match with it.
    ASSERT_TRUE(ParseSearchCondition(L"Name like \"" + std::wstring(60, L'%') + L"b\"", &condition));
    EXPECT_FALSE(MatchesCondition(condition, std::wstring(5000, L'a')));
    EXPECT_TRUE(MatchesCondition(condition, std::wstring(5000, L'a') + L"b"));
}

TEST(Distance, IsInKilometresOnTheWgs84Radius)
{
    // At the equator one degree of longitude or of latitude is about 111.32 km, so both axes give
    // the same value.
    EXPECT_NEAR(DistanceKm(0, 0, 1, 0), 111.32, 0.01);
    EXPECT_NEAR(DistanceKm(10, 0, 11, 0), 111.32, 0.01);
    EXPECT_NEAR(DistanceKm(0, 0, 0, 1), 111.32, 0.01);
    // Meridians meet towards the pole.
    EXPECT_NEAR(DistanceKm(0, 60, 1, 60), 55.66, 0.05);
    EXPECT_DOUBLE_EQ(DistanceKm(116.4, 39.9, 116.4, 39.9), 0.0);
}

// Sets only the key and the point, so the feature keeps FeatureData's default type.
FeatureData Symbol(const wchar_t* name, double x, double y)
{
    FeatureData feature;
    feature.key_value = name;
    feature.point = {x, y};
    return feature;
}

// The two layers number their features independently, each from 1.
TEST(Layer, FeatureIdsAreUniquePerLayerAndNeverReused)
{
    LayerData cars(L"Cars", L"Name"), trails(L"Trails", L"name");
    EXPECT_EQ(cars.Add(Symbol(L"a", 0, 0)), 1);
    EXPECT_EQ(cars.Add(Symbol(L"b", 0, 0)), 2);
    EXPECT_EQ(trails.Add(Symbol(L"c", 0, 0)), 1);
    EXPECT_TRUE(cars.Remove(2));
    EXPECT_FALSE(cars.Remove(2));
    // Removing id 2 does not free it: the next add gets 3.
    EXPECT_EQ(cars.Add(Symbol(L"d", 0, 0)), 3);
    ASSERT_NE(cars.Find(3), nullptr);
    EXPECT_EQ(cars.Find(3)->key_value, L"d");
    EXPECT_EQ(cars.Find(2), nullptr);
}

TEST(Layer, SearchesByNameAtAPointAndWithinADistance)
{
    LayerData layer(L"Places", L"Name");
    const long tower = layer.Add(Symbol(L"Tower \"North\"", 116.40, 39.90));
    FeatureData road;
    road.type = kLineFeature;
    road.key_value = L"Ring Road";
    road.parts = {{{116.0, 39.0}, {117.0, 39.0}}};
    const long ring = layer.Add(road);
    FeatureData park;
    park.type = kRegionFeature;
    park.key_value = L"Park";
    park.parts = {{{116.0, 40.0}, {116.2, 40.0}, {116.2, 40.2}, {116.0, 40.2}}};
    const long park_id = layer.Add(park);

    std::vector<long> ids;
    // The doubled quotes in the condition stand for the single quotes in the tower's name.
    EXPECT_TRUE(layer.SearchKeyValues(L"Name=\"Tower \"\"North\"\"\"", &ids));
    EXPECT_EQ(ids, std::vector<long>{tower});
    // The field name is matched without case against the key field "Name"; all three names hold an
    // r, and the ids come in the order the features were added.
    EXPECT_TRUE(layer.SearchKeyValues(L"name like \"%r%\"", &ids));
    EXPECT_EQ(ids, (std::vector<long>{tower, ring, park_id}));
    // A field other than the key field still parses, and the search finds nothing.
    EXPECT_TRUE(layer.SearchKeyValues(L"Road like \"%r%\"", &ids));
    EXPECT_TRUE(ids.empty());
    // A lone quote ends the literal early, so the condition does not parse.
    EXPECT_FALSE(layer.SearchKeyValues(L"Name=\"Tower \"North\"\"", &ids));
    EXPECT_TRUE(ids.empty());

    // Each probe lies within 0.01 of one feature: 0.001 from the tower, 0.005 from the road's line
    // at y 39.0, and inside the park square.
    EXPECT_EQ(layer.SearchAtPoint({116.401, 39.901}, 0.01), std::vector<long>{tower});
    EXPECT_EQ(layer.SearchAtPoint({116.5, 39.005}, 0.01), std::vector<long>{ring});
    EXPECT_EQ(layer.SearchAtPoint({116.1, 40.1}, 0.01), std::vector<long>{park_id});
    EXPECT_TRUE(layer.SearchAtPoint({118, 41}, 0.01).empty());

    // 0.1 degree of latitude is about 11.1 km.
    EXPECT_EQ(layer.SearchWithinDistance({116.40, 39.80}, 12), std::vector<long>{tower});
    // The tower is 0.1 degree north of the probe, so a 12 km radius takes it and 10 km does not;
    // the park, 0.2 degree away, and the road, 0.8 degree away, stay out of both.
    EXPECT_TRUE(layer.SearchWithinDistance({116.40, 39.80}, 10).empty());
}

TEST(Feature, RegionCentreAndArea)
{
    FeatureData square;
    square.type = kRegionFeature;
    square.parts = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    // The centre of the unit square is its middle, (0.5, 0.5).
    const MapPoint centre = FeatureCentre(square);
    EXPECT_DOUBLE_EQ(centre.x, 0.5);
    EXPECT_DOUBLE_EQ(centre.y, 0.5);
    // About 111.32 km by 111.32 km near the equator.
    EXPECT_NEAR(FeatureAreaKm2(square), 111.32 * 111.32, 30);
    // A symbol has no area.
    EXPECT_EQ(FeatureAreaKm2(Symbol(L"s", 0, 0)), 0.0);
}

// Zoom is the width in degrees shown across the view: 2 degrees over 400 pixels gives 200 pixels
// per degree on both axes.
TEST(MapView, ConvertsBothWaysAndPansByPixels)
{
    MapView view;
    view.centre = {116.0, 40.0};
    view.zoom = 2.0;
    view.width = 400;
    view.height = 300;
    float sx = 0, sy = 0;
    view.ToScreen({116.0, 40.0}, &sx, &sy);
    EXPECT_FLOAT_EQ(sx, 200);
    EXPECT_FLOAT_EQ(sy, 150);
    // One degree east and 0.5 north of the centre: x = 200 + 200 = 400 and y = 150 - 100 = 50,
    // since screen y grows downward.
    view.ToScreen({117.0, 40.5}, &sx, &sy);
    EXPECT_FLOAT_EQ(sx, 400);
    EXPECT_FLOAT_EQ(sy, 50);
    // ToMap undoes ToScreen up to rounding.
    const MapPoint back = view.ToMap(sx, sy);
    EXPECT_NEAR(back.x, 117.0, 1e-9);
    EXPECT_NEAR(back.y, 40.5, 1e-9);
    // 40 pixels are 0.2 degree, and a positive vertical pan moves the centre north.
    view.Pan(0, 40);
    EXPECT_NEAR(view.centre.y, 40.2, 1e-9);
    // A negative horizontal pan moves the centre 0.2 degree west.
    view.Pan(-40, 0);
    EXPECT_NEAR(view.centre.x, 115.8, 1e-9);
}

} // namespace
