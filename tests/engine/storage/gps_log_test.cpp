// The GPS log query over GPS log bytes laid out from the format's table:
// 12-byte header, 20-byte index records, 23-byte BCD records.
#include "fs/le_bytes.h"
#include "engine/storage/disk_operator.h"
#include "tests/engine/storage/fake_storage_disk.h"
#include "tests/engine/storage/log_bytes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace storage {
namespace {

using testing::FakeStorageDisk;
using Fix = testing::GpsFix;
using IndexRecord = testing::GpsIndexRecord;

// Time bytes are BCD, century first: 0x20 0x11 0x03 0x05 0x08 0x00 0x00 is 2011-03-05 08:00:00.
// kAtNine's first value 0x11223344 has four distinct bytes, so a byte-order slip in the decoded
// u32 would show.
const Fix kAtEight{{0x20, 0x11, 0x03, 0x05, 0x08, 0x00, 0x00}, {1, 2, 3, 4}};
const Fix kAtNine{{0x20, 0x11, 0x03, 0x05, 0x09, 0x00, 0x00}, {0x11223344, 5, 6, 7}};
const Fix kAtTen{{0x20, 0x11, 0x03, 0x05, 0x10, 0x00, 0x00}, {8, 9, 10, 11}};
const Fix kAtEleven{{0x20, 0x11, 0x03, 0x05, 0x11, 0x00, 0x00}, {12, 13, 14, 15}};

const TimeRange kEightToTen{2011, 3, 5, 8, 0, 0, 2011, 3, 5, 10, 0, 0};

class GpsLogTest : public ::testing::Test
{
  protected:
    // Replaces the GPS log on the fake disk, where the reader finds it under kGpsLogPath.
    void Put(const std::vector<std::uint8_t>& bytes) { disk.files[kGpsLogPath] = bytes; }

    // Returns the query's result. On success with points it checks that each GPSInfo is reported
    // as 40 bytes and copies the array, since the array stays with disk_operator.
    std::uint32_t Query(const TimeRange& range, std::vector<GPSInfo>* points)
    {
        GPSInfo* array = nullptr;
        std::uint32_t size = 0, count = 0;
        const std::uint32_t result = disk_operator.QueryGPSInfoStart(&array, range, 0, &size, &count);
        if (result == 1 && count > 0) {
            EXPECT_EQ(size, 40u);
            points->assign(array, array + count);
        }
        return result;
    }

    FakeStorageDisk disk;
    // Holds disk by reference, so disk is declared first.
    CDiskOperator disk_operator{disk};
    testing::GpsLogBuilder log;
};

std::vector<std::uint32_t> Hours(const std::vector<GPSInfo>& points)
{
    std::vector<std::uint32_t> hours;
    for (const GPSInfo& p : points)
        hours.push_back(p.hour);
    return hours;
}

TEST_F(GpsLogTest, FixesOfTheRangeBothEndsIncludedInIndexOrder)
{
    // Records are added ten, eight, eleven, nine, and the index lists them in that order. Eight
    // and ten sit on the range's ends and are kept, eleven is past 10:00:00 and dropped, and the
    // points come in index order, not time order.
    const IndexRecord ten = log.Add(kAtTen), eight = log.Add(kAtEight), eleven = log.Add(kAtEleven),
                      nine = log.Add(kAtNine);
    Put(log.Bytes({ten, eight, eleven, nine}, 4));

    std::vector<GPSInfo> points;
    ASSERT_EQ(Query(kEightToTen, &points), 1u);

    EXPECT_THAT(Hours(points), ::testing::ElementsAre(10u, 8u, 9u));
    // points[2] is the nine o'clock fix, whose values exercise every decoded field.
    const GPSInfo& p = points[2];
    EXPECT_THAT((std::vector<std::uint32_t>{p.year, p.month, p.day, p.hour, p.minute, p.second, p.value1,
                                            p.value2, p.value3, p.value4}),
                ::testing::ElementsAre(2011u, 3u, 5u, 9u, 0u, 0u, 0x11223344u, 5u, 6u, 7u));
}

TEST_F(GpsLogTest, EmptyZeroAndOutOfFileIndexRecordsYieldNoPoint)
{
    const IndexRecord nine = log.Add(kAtNine, 40); // longer block: its first record counts
    // The index records are, in order: offset 0, which lies in the header; a zero length; the good
    // record; a length running far past the file's end; and offset 0xFFFFFFF0, where adding the
    // length 23 overflows 32 bits to 7. Only the good record yields a point.
    Put(log.Bytes({{0, 23}, {nine.offset, 0}, nine, {nine.offset, 0x7FFFFFF0u}, {0xFFFFFFF0u, 23}}, 5));

    std::vector<GPSInfo> points;
    ASSERT_EQ(Query(kEightToTen, &points), 1u);
    EXPECT_THAT(Hours(points), ::testing::ElementsAre(9u));
}

TEST_F(GpsLogTest, UnnormalisedFieldsStayAsTheyWereDecoded)
{
    // Day 32 of February is 4 March for the range test only.
    const Fix day32{{0x20, 0x11, 0x02, 0x32, 0x09, 0x00, 0x00}, {}};
    const IndexRecord at = log.Add(day32);
    Put(log.Bytes({at}, 1));

    std::vector<GPSInfo> points;
    // The range runs from 4 March 00:00 to 23:00, so the 09:00 fix matches only through the
    // roll-over. The returned month and day are still 2 and 32.
    ASSERT_EQ(Query({2011, 3, 4, 0, 0, 0, 2011, 3, 4, 23, 0, 0}, &points), 1u);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].month, 2u);
    EXPECT_EQ(points[0].day, 32u);
}

TEST_F(GpsLogTest, AYearTheCalendarCannotHoldIsRefused)
{
    const Fix far{{0xF9, 0x99, 0x03, 0x05, 0x09, 0x00, 0x00}, {}};
    Put(log.Bytes({log.Add(far)}, 1));

    std::vector<GPSInfo> points;
    // The range spans years 0 to 99999, so the empty result comes from the fix's year itself, not
    // from the range test. The query still succeeds.
    ASSERT_EQ(Query({0, 1, 1, 0, 0, 0, 99999, 1, 1, 0, 0, 0}, &points), 1u);
    EXPECT_TRUE(points.empty());
}

TEST_F(GpsLogTest, HeaderAndIndexFailures)
{
    std::vector<GPSInfo> points;
    EXPECT_EQ(Query(kEightToTen, &points), 0u) << "no log";

    // 11 bytes, one short of the 12-byte header.
    Put(std::vector<std::uint8_t>(11, 0));
    EXPECT_EQ(Query(kEightToTen, &points), 0u) << "short header";

    // With no index records the query succeeds with count 0, and size keeps its 99, so size is
    // only written when there are points.
    std::vector<std::uint8_t> bytes = log.Bytes({}, 0);
    Put(bytes);
    GPSInfo* array = nullptr;
    std::uint32_t size = 99, count = 99;
    EXPECT_EQ(disk_operator.QueryGPSInfoStart(&array, kEightToTen, 0, &size, &count), 1u);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(size, 99u);

    // Header bytes 4-7 hold the declared count. 1000000 records need 12 + 20 * 1000000 bytes, far
    // more than the file has.
    riri::store_u32(bytes.data() + 4, 1000000); // more index records than the file holds
    Put(bytes);
    EXPECT_EQ(Query(kEightToTen, &points), 0u) << "short index record";
}

TEST_F(GpsLogTest, HandlesARestartInvalidatedAreOpenedAgainOnce)
{
    Put(log.Bytes({log.Add(kAtNine)}, 1));
    std::vector<GPSInfo> points;
    ASSERT_EQ(Query(kEightToTen, &points), 1u);
    // opens_of counts from the fixture's start, so the first query's opens become the base.
    const int opens = disk.opens_of(kGpsLogPath);

    // Every handle opened so far now fails. The second query must still return the fix, opening
    // the log path two more times and leaving two handles open on the fake.
    disk.Restart();
    points.clear();
    ASSERT_EQ(Query(kEightToTen, &points), 1u);
    EXPECT_THAT(Hours(points), ::testing::ElementsAre(9u));
    EXPECT_EQ(disk.opens_of(kGpsLogPath), opens + 2);
    EXPECT_EQ(disk.open_files(), 2);
}

TEST_F(GpsLogTest, TheArrayStaysUntilEndOrTheNextQueryWithPoints)
{
    Put(log.Bytes({log.Add(kAtNine)}, 1));
    GPSInfo* first = nullptr;
    std::uint32_t size = 0, count = 0;
    ASSERT_EQ(disk_operator.QueryGPSInfoStart(&first, kEightToTen, 0, &size, &count), 1u);
    ASSERT_EQ(count, 1u);

    GPSInfo* second = nullptr;
    // A 2012 range matches nothing: count is 0 and second stays null, while first, from the
    // earlier query, still reads hour 9.
    EXPECT_EQ(disk_operator.QueryGPSInfoStart(&second, {2012, 1, 1, 0, 0, 0, 2012, 1, 2, 0, 0, 0}, 0, &size,
                                              &count),
              1u);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(first->hour, 9u);
    // Releases the array that first points to.
    disk_operator.QueryGPSInfoEnd();
}

} // namespace
} // namespace storage
