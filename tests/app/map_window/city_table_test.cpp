// The city table read from City.dat bytes.
#include "app/dialogs/map_track/city_table.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrin {
namespace {

using Key = CGMapErrorCorrectCity::Key;
using Pair = CGMapErrorCorrectCity::Pair;

// Each test builds a fresh table from raw bytes and receives it by value.
CGMapErrorCorrectCity Load(const std::string& bytes)
{
    CGMapErrorCorrectCity table;
    table.LoadTable(bytes.data(), bytes.size());
    return table;
}

TEST(CityTableTest, EmptyOrUnendedFileGivesNoEntry)
{
    // The second input has no line end, so the line is never read even though it is complete.
    for (const char* bytes : {"", "1,Shenzhen,22.5,113.9,0.0031,-0.0052"}) {
        const CGMapErrorCorrectCity table = Load(bytes);
        EXPECT_TRUE(table.CorrectionByKey().empty()) << bytes;
        EXPECT_TRUE(table.NameByKey().empty()) << bytes;
        EXPECT_TRUE(table.PointByKey().empty()) << bytes;
    }
}

// The latitude in millionths (1) and the longitude in millionths (23) are written one after the
// other as digits, "1" then "23", giving the key 123. The third and fourth fields go into the
// point map, and the fifth and sixth into the correction map.
TEST(CityTableTest, KeyJoinsTheMillionthsAsDigits)
{
    const CGMapErrorCorrectCity table = Load("1,Tiny,0.000001,0.000023,1.5,2.5\n");
    ASSERT_EQ(1u, table.CorrectionByKey().count(123));
    EXPECT_EQ((Pair{1.5, 2.5}), table.CorrectionByKey().at(123));
    EXPECT_EQ("Tiny", table.NameByKey().at(123));
    EXPECT_EQ((Pair{0.000001, 0.000023}), table.PointByKey().at(123));
}

// The \r before \n must not stop -0.0052 from being read. The key joins 22500000 and 113900000.
TEST(CityTableTest, CrlfLineReadsTheLastNumber)
{
    const CGMapErrorCorrectCity table = Load("7,Shen%zhen,22.5,113.9,0.0031,-0.0052\r\n");
    const Key key = 22500000113900000LL;
    ASSERT_EQ(1u, table.CorrectionByKey().count(key));
    EXPECT_EQ((Pair{0.0031, -0.0052}), table.CorrectionByKey().at(key));
    EXPECT_EQ("Shen%zhen", table.NameByKey().at(key)); // stored as it stands
}

// 22.5000001 and 113.9000004 reduce to the same millionths as 22.5 and 113.9, so the third line
// replaces all three maps' entries for that key. The point map keeps the exact new values, and
// Other adds a second key.
TEST(CityTableTest, LaterLineWithTheSameKeyWins)
{
    const CGMapErrorCorrectCity table =
        Load("1,Old,22.5,113.9,1,2\n2,Other,30,120,5,6\n3,New,22.5000001,113.9000004,3,4\n");
    const Key key = 22500000113900000LL;
    EXPECT_EQ(2u, table.NameByKey().size());
    EXPECT_EQ("New", table.NameByKey().at(key));
    EXPECT_EQ((Pair{3, 4}), table.CorrectionByKey().at(key));
    EXPECT_EQ((Pair{22.5000001, 113.9000004}), table.PointByKey().at(key));
}

// Only the name is cut. The 300 trailing spaces still leave the last number readable, and the key
// joins 1000000 and 2000000.
TEST(CityTableTest, LongFieldIsCutTo259Bytes)
{
    const std::string name(300, 'n');
    const CGMapErrorCorrectCity table = Load("1," + name + ",1,2,3,4" + std::string(300, ' ') + "\n");
    const Key key = 10000002000000LL;
    EXPECT_EQ(name.substr(0, 259), table.NameByKey().at(key));
    EXPECT_EQ((Pair{3, 4}), table.CorrectionByKey().at(key));
}

// A negative latitude keeps its sign at the front of the key: -22500000 joined with 113900000.
TEST(CityTableTest, SignsOfTheCoordinates)
{
    struct Case
    {
        const char* line;
        Key key;
    } cases[] = {
        {"1,South,-22.5,113.9,1,2\n", -22500000113900000LL},
        // The reading stops at the second number's minus sign.
        {"1,West,22.5,-113.9,1,2\n", 22500000LL},
    };
    for (const Case& c : cases) {
        const CGMapErrorCorrectCity table = Load(c.line);
        ASSERT_EQ(1u, table.NameByKey().size()) << c.line;
        EXPECT_EQ(1u, table.NameByKey().count(c.key)) << c.line;
    }
}

// A latitude of 5000 clamps to 2147483647 millionths and joins with 1000000. A latitude of -5000
// clamps to -2147483648 and joins with 5. 1e300 clamps the same way, and nan reads as 0, giving
// 21474836470. Two clamped maximums need 20 digits and give no entry.
TEST(CityTableTest, OutOfRangeCoordinatesClampAndOverflowingKeysAreSkipped)
{
    const CGMapErrorCorrectCity table = Load(
        "1,Clamped,5000,1,1,2\n2,Low,-5000,0.000005,1,2\n3,Overflow,5000,5000,1,2\n4,Huge,1e300,nan,1,2\n");
    EXPECT_EQ(1u, table.NameByKey().count(21474836471000000LL));
    EXPECT_EQ(1u, table.NameByKey().count(-21474836485LL));
    EXPECT_EQ(3u, table.NameByKey().size()); // "Overflow" would need 20 digits
    EXPECT_EQ("Huge", table.NameByKey().at(21474836470LL));
}

// The key stays the first line's 10 and 20 joined: 10000000 then 20000000.
TEST(CityTableTest, ShortLineKeepsTheSlotsOfTheLineBefore)
{
    const CGMapErrorCorrectCity table = Load("1,First,10,20,3,4\n2,Second,7\n");
    // Fields 3 to 5 stay the first line's, so the second line overwrites
    // the first line's entry with its name and its last number.
    const Key first = 1000000020000000LL;
    ASSERT_EQ(1u, table.NameByKey().size());
    EXPECT_EQ("Second", table.NameByKey().at(first));
    EXPECT_EQ((Pair{3, 7}), table.CorrectionByKey().at(first));
}

} // namespace
} // namespace kestrin
