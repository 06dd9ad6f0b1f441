// The records of drawn objects: texts cut to their fields, and the point
// list read as each kind of shape reads it.
#include "mapcontrol/model/map_records.h"

#include <gtest/gtest.h>

namespace {

using quillon::MakeShapeRecord;

TEST(MapRecords, ShapesReadTheirPointListsByKind)
{
    const quillon::MapShapeRecord line =
        MakeShapeRecord(L"l1", L"route", quillon::kLineShape, L"-73.5-40.7,");
    ASSERT_EQ(line.points.size(), 1u);
    EXPECT_EQ(line.points[0].longitude, -73.5);
    EXPECT_EQ(line.points[0].latitude, 40.7);
    EXPECT_TRUE(line.feature_ids.empty());

    const quillon::MapShapeRecord area = MakeShapeRecord(L"a1", L"zone", quillon::kAreaShape, L"-73.5-40.7,");
    ASSERT_EQ(area.points.size(), 1u);
    EXPECT_EQ(area.points[0].longitude, 0);
    EXPECT_EQ(area.points[0].latitude, 73.5);
    EXPECT_EQ(area.kind, quillon::kAreaShape);
}

TEST(MapRecords, TextsAreCutToTheirFields)
{
    const std::wstring long_text(120, L'x');
    const quillon::MapShapeRecord shape = MakeShapeRecord(long_text, L"100%s", quillon::kLineShape, L"");
    EXPECT_EQ(shape.id.Text(), std::wstring(49, L'x'));
    EXPECT_EQ(shape.name.Text(), L"100%s"); // kept as given, never a format

    quillon::MapPointRecord<int> point;
    EXPECT_EQ(point.feature, 0);
    EXPECT_TRUE(point.name.Text().empty());
    point.id.Assign(long_text);
    point.hyperlink_field.Assign(long_text);
    EXPECT_EQ(point.id.Text().size(), 99u);
    EXPECT_EQ(point.hyperlink_field.Text().size(), 49u);
    point.name.Assign(std::wstring(L"ab\0cd", 5));
    EXPECT_EQ(point.name.Text(), L"ab");
}

} // namespace
