// The recording search over an in-memory disk: which listed recordings come
// out, in which order and batches, and with which fields.
#include "fs/le_bytes.h"
#include "engine/storage/disk_operator.h"
#include "engine/storage/record_file_search.h"
#include "tests/engine/storage/fake_storage_disk.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace storage {
namespace {

using testing::FakeStorageDisk;

// A calendar day as written, with month and day counted from 1; the tests build work-directory
// records, listing patterns and time ranges from it.
struct Day
{
    unsigned year, month, day;
};

// The work-directory record with the first and last recording's times.
std::vector<std::uint8_t> WorkDirectory(Day first, Day last)
{
    // The record starts as kWorkDirectorySize zero bytes, and only two blocks of seven words are
    // filled in.
    std::vector<std::uint8_t> record(kWorkDirectorySize, 0);
    // The last day's block puts 23, 59 and 59 in its last three words. Its fourth word stays 0, as
    // in the first day's block.
    const std::uint32_t first_words[7] = {first.year, first.month, first.day, 0, 0, 0, 0};
    const std::uint32_t last_words[7] = {last.year, last.month, last.day, 0, 23, 59, 59};
    // Word i goes to byte 44 + 4i in the first block and 76 + 4i in the second. So the first block
    // covers bytes 44-71 and the second 76-103, each word stored with riri::store_u32.
    for (int i = 0; i < 7; ++i) {
        riri::store_u32(record.data() + 44 + 4 * i, first_words[i]);
        riri::store_u32(record.data() + 76 + 4 * i, last_words[i]);
    }
    return record;
}

std::string Pattern(int partition, Day day, unsigned channel)
{
    char text[64];
    std::snprintf(text, sizeof text, "/mnt/idea%d/%04u-%02u-%02u/%03u/*", partition, day.year, day.month,
                  day.day, channel);
    return text;
}

// For example, Name(1, "2011.03.05.08.00.00", "2011.03.05.08.30.00") gives
// "xxx_ch1_2011.03.05.08.00.00_2011.03.05.08.30.00_R_FF.tqv". The tests expect a record's channel,
// start and end to match these parts of its name.
std::string Name(unsigned channel, const char* start, const char* end)
{
    return "xxx_ch" + std::to_string(channel) + "_" + start + "_" + end + "_R_FF.tqv";
}

// Minutes and seconds are always 0, and an end hour of 24 is allowed (see
// AnHour24EndReachesMidnightOfTheNextDay).
TimeRange Range(Day from, unsigned from_hour, Day to, unsigned to_hour)
{
    return TimeRange{from.year, from.month, from.day, from_hour, 0, 0,
                     to.year,   to.month,   to.day,   to_hour,   0, 0};
}

const Day kMar5{2011, 3, 5};
const Day kMar6{2011, 3, 6};

class SearchTest : public ::testing::Test
{
  protected:
    SearchTest()
    {
        // A non-empty partition 0, whose work-directory record covers March 5 and 6, so by default
        // the search reads listings on those two days only.
        disk.partitions[0] = {2048, 3800000};
        disk.files["/mnt/idea0/DVRWorkDirectory"] = WorkDirectory(kMar5, kMar6);
    }

    // Runs SearchFileStart on disk 0 and copies the records it hands out. The result code goes to
    // result when the caller asks for it.
    std::vector<SearchFileInfo> Search(std::uint32_t channel, const TimeRange& range, int* result = nullptr)
    {
        std::uint32_t count = 0;
        SearchFileInfo* records = nullptr;
        const int r = disk_operator.SearchFileStart(0, channel, range, &count, &records);
        if (result != nullptr)
            *result = r;
        // A null array gives an empty vector whatever count holds, so no arithmetic is done on a
        // null pointer.
        return std::vector<SearchFileInfo>(records, records + (records ? count : 0));
    }

    FakeStorageDisk disk;
    // Declared after disk, because members are built in declaration order and disk_operator keeps
    // a reference to disk.
    CDiskOperator disk_operator{disk};
};

std::vector<std::string> Names(const std::vector<SearchFileInfo>& records)
{
    std::vector<std::string> names;
    for (const SearchFileInfo& r : records)
        names.push_back(r.find_data.name);
    return names;
}

// Channel 0 asks for every channel. The search reads the 000 listing of each day, yet each
// record's path and channel come from its name, such as 002 for ch2. The midnight recording is
// listed on both days but comes out once, in the position of its first listing.
TEST_F(SearchTest, AllChannelsOverTwoDaysComeOutOnceWithTheirOwnChannelAndDates)
{
    const std::string early = Name(1, "2011.03.05.08.00.00", "2011.03.05.08.30.00");
    const std::string late = Name(3, "2011.03.05.09.00.00", "2011.03.05.09.10.00");
    const std::string midnight = Name(2, "2011.03.05.23.50.00", "2011.03.06.00.10.00");
    const std::string next = Name(1, "2011.03.06.07.00.00", "2011.03.06.07.30.00");
    disk.listings[Pattern(0, kMar5, 0)] = {early, late, midnight};
    // The recording that runs into the day is listed first on that day too.
    disk.listings[Pattern(0, kMar6, 0)] = {midnight, next};

    const std::vector<SearchFileInfo> found = Search(0, Range(kMar5, 0, kMar6, 24));

    EXPECT_THAT(Names(found), ::testing::ElementsAre(early, late, midnight, next));
    // found[2] is the recording that runs from 23:50 on March 5 to 00:10 on March 6. Its end
    // fields carry the next day's date.
    const SearchFileInfo& crossing = found[2];
    EXPECT_EQ(crossing.channel, 2u);
    EXPECT_THAT(crossing.start, ::testing::ElementsAre(2011u, 3u, 5u, 23u, 50u, 0u));
    EXPECT_THAT(crossing.end, ::testing::ElementsAre(2011u, 3u, 6u, 0u, 10u, 0u));
    EXPECT_EQ(crossing.partition, 0u);
    EXPECT_EQ(crossing.disk, 0u);
    EXPECT_EQ(std::string(crossing.path), "/mnt/idea0/2011-03-05/002/" + midnight);
    EXPECT_EQ(found[1].channel, 3u);
    EXPECT_EQ(std::string(found[3].path), "/mnt/idea0/2011-03-06/001/" + next);
}

TEST_F(SearchTest, ARecordingFromTheDayBeforeTheFirstListedDayCountsOnThatDay)
{
    const std::string midnight = Name(1, "2011.03.05.23.50.00", "2011.03.06.00.10.00");
    disk.listings[Pattern(0, kMar5, 1)] = {midnight};
    disk.listings[Pattern(0, kMar6, 1)] = {midnight};

    // The range is only 00:00-01:00 on March 6, which the recording from 23:50 to 00:10 overlaps,
    // and it is listed on both days. It must come out exactly once.
    EXPECT_THAT(Names(Search(1, Range(kMar6, 0, kMar6, 1))), ::testing::ElementsAre(midnight));
}

TEST_F(SearchTest, KeepsWhatOverlapsTheRangeBothBoundsIncluded)
{
    const std::string before = Name(1, "2011.03.05.07.00.00", "2011.03.05.07.59.59");
    const std::string ends_at_start = Name(1, "2011.03.05.07.30.00", "2011.03.05.08.00.00");
    const std::string spans = Name(1, "2011.03.05.07.00.00", "2011.03.05.11.00.00");
    const std::string starts_at_end = Name(1, "2011.03.05.10.00.00", "2011.03.05.10.30.00");
    const std::string after = Name(1, "2011.03.05.10.00.01", "2011.03.05.10.30.00");
    disk.listings[Pattern(0, kMar5, 1)] = {before, ends_at_start, spans, starts_at_end, after};

    // In the range 08:00-10:00, the recording ending at 07:59:59 is dropped, as is the one
    // starting at 10:00:01. The one ending exactly at 08:00:00 and the one starting exactly at
    // 10:00:00 are kept, and the kept ones stay in listing order.
    EXPECT_THAT(Names(Search(1, Range(kMar5, 8, kMar5, 10))),
                ::testing::ElementsAre(ends_at_start, spans, starts_at_end));
}

TEST_F(SearchTest, AnHour24EndReachesMidnightOfTheNextDay)
{
    const std::string at_midnight = Name(1, "2011.03.06.00.00.00", "2011.03.06.00.30.00");
    disk.listings[Pattern(0, kMar6, 1)] = {at_midnight};

    // The end 12:00-24:00 on March 5 is taken as 00:00 on March 6. So a recording starting at
    // exactly 00:00:00 under the March 6 listing is kept.
    EXPECT_THAT(Names(Search(1, Range(kMar5, 12, kMar5, 24))), ::testing::ElementsAre(at_midnight));
}

TEST_F(SearchTest, PartitionsAreSkippedWhenEmptyUnreadableOrOutsideTheRange)
{
    // Partition 0 has no work-directory file, partition 1 has size 0, and partition 2's record
    // ends on March 4, before the range. Only partition 3 covers March 5, although all four list
    // the recording.
    disk.partitions = {{{2048, 1000}, {4096, 0}, {8192, 1000}, {16384, 1000}}};
    disk.files.erase("/mnt/idea0/DVRWorkDirectory"); // partition 0: no record
    disk.files["/mnt/idea2/DVRWorkDirectory"] = WorkDirectory({2011, 3, 1}, {2011, 3, 4});
    disk.files["/mnt/idea3/DVRWorkDirectory"] = WorkDirectory(kMar5, kMar5);
    const std::string name = Name(1, "2011.03.05.08.00.00", "2011.03.05.08.30.00");
    for (int partition : {0, 1, 2, 3})
        disk.listings[Pattern(partition, kMar5, 1)] = {name};

    const std::vector<SearchFileInfo> found = Search(1, Range(kMar5, 0, kMar5, 24));

    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].partition, 3u);
    EXPECT_EQ(std::string(found[0].path), "/mnt/idea3/2011-03-05/001/" + name);
}

TEST_F(SearchTest, NoPartitionGivesNoRecordsAndOpensNoListing)
{
    disk.partitions = {};
    int result = -2;
    // The result is preset to -2 so that the check proves the search wrote 0. open_files() of 0
    // shows that no listing was ever opened.
    EXPECT_TRUE(Search(1, Range(kMar5, 0, kMar6, 24), &result).empty());
    EXPECT_EQ(result, 0);
    EXPECT_EQ(disk.open_files(), 0);
}

TEST_F(SearchTest, ADiskNumberOutsideTheDisksFoundIsRefused)
{
    std::uint32_t count = 7;
    SearchFileInfo* records = nullptr;
    // The fake has only disk 0, so disks 1 and -1 give -1 and leave count at its preset 7.
    EXPECT_EQ(disk_operator.SearchFileStart(1, 1, Range(kMar5, 0, kMar6, 24), &count, &records), -1);
    EXPECT_EQ(disk_operator.SearchFileStart(-1, 1, Range(kMar5, 0, kMar6, 24), &count, &records), -1);
    EXPECT_EQ(count, 7u);
}

TEST_F(SearchTest, BatchesContinueTheOpenListingWithoutRepeatsOrGaps)
{
    std::vector<std::string> day5, day6;
    for (int i = 0; i < 5; ++i) {
        const std::string minute = std::to_string(10 + i);
        day5.push_back(Name(1, ("2011.03.05.08." + minute + ".00").c_str(),
                            ("2011.03.05.08." + minute + ".30").c_str()));
        day6.push_back(Name(1, ("2011.03.06.08." + minute + ".00").c_str(),
                            ("2011.03.06.08." + minute + ".30").c_str()));
    }
    disk.listings[Pattern(0, kMar5, 1)] = day5;
    disk.listings[Pattern(0, kMar6, 1)] = day6;
    riri::DateTime from, to;
    from.Set(2011, 3, 5, 0, 0, 0);
    to.Set(2011, 3, 6, 23, 59, 59);

    RecordFileSearch search(disk);
    std::vector<int> sizes;
    std::vector<std::string> names;
    // The last argument 3 limits each batch, so the ten recordings come out as 3, 3, 3 and 1. The
    // second batch crosses from March 5's listing into March 6's, and a return of 0 ends the loop.
    for (int n = search.Start(0, from, to, 1, 3); n > 0; n = search.NextBatch()) {
        sizes.push_back(n);
        for (int i = 0; i < n; ++i)
            names.push_back(search.batch()[i].find_data.name);
    }
    search.Close();

    EXPECT_THAT(sizes, ::testing::ElementsAre(3, 3, 3, 1));
    std::vector<std::string> expected = day5;
    expected.insert(expected.end(), day6.begin(), day6.end());
    EXPECT_EQ(names, expected);
    // After Close no listing is left open, even though the last NextBatch reached the end on its
    // own.
    EXPECT_EQ(disk.open_listings(), 0);
}

TEST_F(SearchTest, OneHundredThousandMatchesAreHandedOutOneMoreIsRefused)
{
    std::vector<std::string>& listing = disk.listings[Pattern(0, kMar5, 1)];
    for (int i = 0; i < 100000; ++i)
        listing.push_back(Name(1, "2011.03.05.08.00.00", "2011.03.05.08.30.00"));

    std::uint32_t count = 5;
    SearchFileInfo* records = nullptr;
    EXPECT_EQ(disk_operator.SearchFileStart(0, 1, Range(kMar5, 0, kMar5, 24), &count, &records), 0);
    EXPECT_EQ(count, 100000u);

    // Adding one more copy of the same name makes 100,001 matches. The search then fails with -1
    // and leaves the caller's count and array pointer as they were.
    listing.push_back(listing.back());
    count = 5;
    records = nullptr;
    EXPECT_EQ(disk_operator.SearchFileStart(0, 1, Range(kMar5, 0, kMar5, 24), &count, &records), -1);
    EXPECT_EQ(count, 5u);
    EXPECT_EQ(records, nullptr);
}

TEST_F(SearchTest, AnEmptySearchLeavesNoRecordsButKeepsTheEarlierArray)
{
    disk.listings[Pattern(0, kMar5, 1)] = {Name(1, "2011.03.05.08.00.00", "2011.03.05.08.30.00")};
    std::uint32_t count = 0;
    SearchFileInfo* first = nullptr;
    ASSERT_EQ(disk_operator.SearchFileStart(0, 1, Range(kMar5, 0, kMar5, 24), &count, &first), 0);
    ASSERT_EQ(count, 1u);

    SearchFileInfo* second = first;
    // The second search, for channel 2, finds nothing. It returns 0, sets count to 0 and the array
    // pointer to null, while the array from the first search stays readable until SearchFileEnd.
    EXPECT_EQ(disk_operator.SearchFileStart(0, 2, Range(kMar5, 0, kMar5, 24), &count, &second), 0);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(second, nullptr);
    EXPECT_THAT(first->find_data.name, ::testing::StartsWith("xxx_ch1_"));
    disk_operator.SearchFileEnd();
}

} // namespace
} // namespace storage
