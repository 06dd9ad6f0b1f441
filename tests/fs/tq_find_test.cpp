// Directory searches over the "listing" fixture: the days of the partition,
// the recordings of a channel on a day with names, times and sizes as mkdisk
// wrote them, a recording across midnight, every channel through directory
// 000, and reading a listed recording back through its name. Over every
// fixture: directory 000 lists exactly what the channel directories list.
#include "fs/date_time.h"
#include "fs/file_system.h"
#include "fs/listing_name.h"
#include "fs/tq_find.h"
#include "tests/fs/listing_disk.h"
#include "tools/mkdisk/fixtures.h"
#include "tests/scoped_time_zone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace riri {
namespace {

using testing::ListingDisk;

// One listed item as TqFindData gives it. Equality covers the name, the attribute and the size,
// and the expected entries use cluster numbers as attributes.
struct Entry
{
    std::string name;
    std::uint32_t attribute;
    std::uint64_t size;
    bool operator==(const Entry& o) const
    {
        return name == o.name && attribute == o.attribute && size == o.size;
    }
};

// Lets gtest print entries in failure messages.
std::ostream& operator<<(std::ostream& out, const Entry& e)
{
    return out << e.name << " @" << e.attribute << " " << e.size;
}

// Runs findfirst and then findnext until findnext returns non-zero, then closes the search. A null
// from findfirst gives an empty vector, so a pattern that matches nothing and a refused pattern
// look the same here.
std::vector<Entry> list(FileSystem& fs, const std::string& pattern)
{
    std::vector<Entry> entries;
    TqFindData data{};
    TqHandle* h = tq_findfirst(fs, pattern.c_str(), &data);
    if (h == nullptr)
        return entries;
    do
        entries.push_back({data.name, data.attribute, data.size});
    while (tq_findnext(fs, h, &data) == 0);
    tq_findclose(fs, h);
    return entries;
}

std::vector<std::string> names(const std::vector<Entry>& entries)
{
    std::vector<std::string> out;
    for (const Entry& e : entries)
        out.push_back(e.name);
    return out;
}

// Sizes: (clusters - 1) x 64 + 20 sectors, less the index sectors of the item.
const Entry kNight{testing::kNightName, 1187, (2 * 64 + 20 - 2) * 512};
// The picture has one cluster of 20 sectors and no index sectors in its item, so its size is 20
// sectors, or 10240 bytes.
const Entry kPicture{"xxx_ch2_2013.05.18.07.00.00_2013.05.18.07.01.00_A_FF.jpg", 1190, 20 * 512};
// The morning size subtracts nothing: its index sectors are known only from its TQII header, not
// from its item.
const Entry kMorning{testing::kMorningName, 1191, (64 + 20) * 512};
const Entry kLater{"xxx_ch1_2013.05.20.09.00.00_2013.05.20.09.01.00_R_FF.tqv", 1193, 20 * 512};

TEST(TqFind, DayListNamesEveryDayThatHoldsARecordingStart)
{
    ListingDisk disk;
    // 2013-05-19 is missing because no recording starts on that day.
    EXPECT_EQ(names(list(disk.fs(), "/mnt/idea0/*")),
              (std::vector<std::string>{"2013-05-17", "2013-05-18", "2013-05-20"}));
    EXPECT_EQ(names(list(disk.fs(), "/mnt/idea0/2013-*")).size(), 3u) << "13 characters from /ide";
    // A partition number with no driver lists nothing and leaves the trace "No such driver!".
    EXPECT_TRUE(list(disk.fs(), "/mnt/idea1/*").empty());
    EXPECT_TRUE(disk.harness().traced("No such driver!"));
}

TEST(TqFind, RecordingListsGiveAChannelsRecordingsOfADayInStartOrder)
{
    struct Case
    {
        const char* pattern;
        std::vector<Entry> entries;
    };
    // The night recording runs from 23:58 on the 17th to 00:01 on the 18th, so it is listed under
    // both days. Directory 000 merges all channels by start time: night, then picture at 07:00,
    // then morning at 08:00.
    const Case cases[] = {
        {"/mnt/idea0/2013-05-17/001/*", {kNight}},
        {"/mnt/idea0/2013-05-18/001/*", {kNight, kMorning}},
        {"/mnt/idea0/2013-05-18/002/*", {kPicture}},
        {"/mnt/idea0/2013-05-18/000/*", {kNight, kPicture, kMorning}},
        {"/mnt/idea0/2013-05-20/001/*", {kLater}},
        {"/mnt/idea0/2013-05-19/001/*", {}},
        {"/mnt/idea0/2013-05-18/003/*", {}},
        {"/mnt/idea0/2013-05*", {}},
        {"/mnt/idea3/2013-05-18/001/*", {}},
    };
    ListingDisk disk;
    for (const Case& c : cases)
        EXPECT_EQ(list(disk.fs(), c.pattern), c.entries) << c.pattern;
}

TEST(TqFind, StartTimeIsTheLocalStartInSecondsSince1970)
{
    // 07:00 on 18 May is summer time in central Europe: 05:00 UTC.
    const test_support::ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    ListingDisk disk;
    TqFindData data{};
    TqHandle* h = tq_findfirst(disk.fs(), "/mnt/idea0/2013-05-18/002/*", &data);
    ASSERT_NE(h, nullptr);
    // 07:00 CEST on 18 May 2013 is 05:00 UTC. Midnight UTC of that day is 1368835200, and adding
    // 18000 seconds gives 1368853200.
    EXPECT_EQ(data.start_time, 1368853200);
    tq_findclose(disk.fs(), h);
}

TEST(TqFind, EveryListedNameReadsBackItsOwnChannelAndTimesAndOpens)
{
    ListingDisk disk;
    // Each name listed under 000 must parse, format back to the identical string within 108 bytes,
    // and open through the 000 directory.
    for (const Entry& e : list(disk.fs(), "/mnt/idea0/2013-05-18/000/*")) {
        ListingName name{};
        ASSERT_TRUE(parse_listing_name(e.name.c_str(), &name)) << e.name;
        char again[108];
        ASSERT_TRUE(format_listing_name(again, sizeof again, name));
        EXPECT_EQ(again, e.name);
        const std::string path = "/mnt/idea0/2013-05-18/000/" + e.name;
        TqHandle* h = tq_fopen(disk.fs(), path.c_str(), "rb");
        ASSERT_NE(h, nullptr) << path;
        tq_fclose(disk.fs(), h);
    }
    ListingName night{};
    ASSERT_TRUE(parse_listing_name(testing::kNightName, &night));
    EXPECT_EQ(night.channel, 1);
    // The start and end fields are year, month, day, hour, minute and second. For the night
    // recording the end falls on the next day.
    EXPECT_EQ((std::vector<int>(night.start, night.start + 6)), (std::vector<int>{2013, 5, 17, 23, 58, 0}));
    EXPECT_EQ((std::vector<int>(night.end, night.end + 6)), (std::vector<int>{2013, 5, 18, 0, 1, 0}));
    EXPECT_EQ(night.type_letter, 'R');
    EXPECT_FALSE(night.picture);
}

// A recording opened and read between two steps of a listing on its
// partition (another thread's reader, a download) leaves the listing where
// it was.
TEST(TqFind, AListingGoesOnWhereItWasAfterAnotherHandleOpenedARecording)
{
    ListingDisk disk;
    const std::vector<Entry> alone = list(disk.fs(), "/mnt/idea0/2013-05-18/000/*");
    std::vector<Entry> interleaved;
    TqFindData data{};
    TqHandle* listing = tq_findfirst(disk.fs(), "/mnt/idea0/2013-05-18/000/*", &data);
    ASSERT_NE(listing, nullptr);
    do {
        interleaved.push_back({data.name, data.attribute, data.size});
        // Between any two listing steps, a whole recording is opened, read to the end in 4096-byte
        // chunks, and closed.
        TqHandle* reader = tq_fopen(disk.fs(), (std::string(testing::kDay18) + testing::kMorningName).c_str(), "rb");
        ASSERT_NE(reader, nullptr);
        testing::read_to_end(disk.fs(), reader, 4096);
        tq_fclose(disk.fs(), reader);
    } while (interleaved.size() <= alone.size() && tq_findnext(disk.fs(), listing, &data) == 0);
    tq_findclose(disk.fs(), listing);
    EXPECT_EQ(interleaved, alone);
}

// Section 2 of partition 0 begins inside a recording whose first cluster the
// new lap overwrote; the recording between the write position and section 2
// is due to be overwritten and is not listed.
TEST(TqFind, ListingsOfAWrappedRingStayInsideItsSections)
{
    const std::string q1 = "xxx_ch2_2013.05.16.12.32.00_2013.05.16.12.35.00_R_FF.tqv";
    const std::string q3 = "xxx_ch4_2013.05.16.12.35.00_2013.05.16.12.37.00_R_FF.tqv";
    const std::string q1b = "xxx_ch2_2013.05.16.12.37.00_2013.05.16.12.38.00_R_FF.tqv";
    struct Case
    {
        const char* fixture;
        const char* pattern;
        std::vector<std::string> names;
    };
    // In "wrapped", channels 1 and 3 have nothing on 05-16, while 000 lists the channel 2 and 4
    // recordings. On 05-17, 000 lists recordings of channels 1 and 3.
    const Case cases[] = {
        {"wrapped", "/mnt/idea0/*", {"2013-05-16", "2013-05-17"}},
        {"wrapped", "/mnt/idea0/2013-05-16/000/*", {q1, q3, q1b}},
        {"wrapped", "/mnt/idea0/2013-05-16/001/*", {}},
        {"wrapped", "/mnt/idea0/2013-05-16/002/*", {q1, q1b}},
        {"wrapped", "/mnt/idea0/2013-05-16/003/*", {}},
        {"wrapped", "/mnt/idea0/2013-05-16/004/*", {q3}},
        {"wrapped",
         "/mnt/idea0/2013-05-17/000/*",
         {"xxx_ch1_2013.05.17.10.00.00_2013.05.17.10.04.00_R_FF.tqv",
          "xxx_ch3_2013.05.17.10.04.00_2013.05.17.10.08.00_R_FF.tqv",
          "xxx_ch1_2013.05.17.10.08.00_2013.05.17.10.20.00_R_FF.tqv"}},
        {"wrapped-same-channel", "/mnt/idea0/2013-05-16/000/*", {q1, q3, q1b}},
        {"wrapped-same-channel", "/mnt/idea0/2013-05-16/002/*", {q1, q1b}},
        {"wrapped-same-channel",
         "/mnt/idea0/2013-05-17/002/*",
         {"xxx_ch2_2013.05.17.10.15.00_2013.05.17.10.20.00_R_FF.tqv"}},
    };
    // One image is built per fixture, and only the rows of that fixture are checked against it.
    for (const char* fixture : {"wrapped", "wrapped-same-channel"}) {
        testing::TempImage image(testing::fixture_disk(fixture));
        testing::FsHarness harness(image.path());
        harness.init();
        for (const Case& c : cases) {
            if (std::string(c.fixture) == fixture) {
                EXPECT_EQ(names(list(harness.fs(), c.pattern)), c.names) << fixture << " " << c.pattern;
            }
        }
    }
}

bool ByNameAndCluster(const Entry& a, const Entry& b)
{
    // Orders by name and then by attribute. This makes the sort deterministic when two entries
    // share a name, so the two sorted vectors can be compared element by element.
    return a.name != b.name ? a.name < b.name : a.attribute < b.attribute;
}

// The parse result is ignored, so a name that fails to parse yields the zero-initialised start.
std::vector<int> StartOf(const Entry& e)
{
    ListingName name{};
    parse_listing_name(e.name.c_str(), &name);
    return std::vector<int>(name.start, name.start + 6);
}

// Channel directories 001 to 064: the six bits of a directory item's channel.
constexpr int kChannelDirectories = 64;

// This runs for each fixture, partition and listed day. The 000 list must be in start order, and
// as a multiset it must equal the entries of channel directories 001 to 064 put together.
TEST(TqFind, DirectoryZeroListsTheUnionOfTheChannelDirectoriesOnEveryFixture)
{
    for (const std::string& fixture : mkdisk::fixture_names()) {
        const mkdisk::DiskSpec spec = testing::fixture_disk(fixture);
        testing::TempImage image(spec);
        testing::FsHarness harness(image.path());
        harness.host().keep_traces = false;
        harness.init();
        for (std::size_t p = 0; p < spec.partitions.size(); ++p) {
            const std::string root = "/mnt/idea" + std::to_string(p) + "/";
            for (const std::string& day : names(list(harness.fs(), root + "*"))) {
                const std::vector<Entry> all = list(harness.fs(), root + day + "/000/*");
                std::vector<Entry> channels;
                for (int c = 1; c <= kChannelDirectories; ++c) {
                    char directory[8];
                    std::snprintf(directory, sizeof directory, "/%03d/*", c);
                    const std::vector<Entry> one = list(harness.fs(), root + day + directory);
                    channels.insert(channels.end(), one.begin(), one.end());
                }
                const std::string where = fixture + " " + root + day;
                EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](const Entry& a, const Entry& b) {
                    return StartOf(a) < StartOf(b);
                })) << where;
                std::vector<Entry> sorted = all;
                std::sort(sorted.begin(), sorted.end(), ByNameAndCluster);
                std::sort(channels.begin(), channels.end(), ByNameAndCluster);
                EXPECT_EQ(sorted, channels) << where;
            }
        }
    }
}

TEST(TqFind, FindNextRefusesHandlesOfNoSearch)
{
    ListingDisk disk;
    TqFindData data{};
    TqHandle* file = tq_fopen(disk.fs(), "/mnt/idea0/DVRWorkDirectory", "rb");
    ASSERT_NE(file, nullptr);
    // findnext returns -1 for a file handle and for null. A search opened before a new
    // initialisation is also refused, though findclose still accepts it.
    EXPECT_EQ(tq_findnext(disk.fs(), file, &data), -1);
    EXPECT_EQ(tq_findnext(disk.fs(), nullptr, &data), -1);
    tq_fclose(disk.fs(), file);
    TqHandle* days = tq_findfirst(disk.fs(), "/mnt/idea0/*", &data);
    ASSERT_NE(days, nullptr);
    disk.harness().init();
    EXPECT_EQ(tq_findnext(disk.fs(), days, &data), -1) << "a search of an earlier initialisation";
    tq_findclose(disk.fs(), days);
}

} // namespace
} // namespace riri
