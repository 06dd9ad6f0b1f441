// Search by channel and time over the fixtures: same-second files by their
// repeat keys, day boundaries, a second time section after a clock set
// back, and the listing order that follows a search.
#include "fs/cluster_file.h"
#include "fs/driver_table.h"
#include "fs/file_system.h"
#include "fs/time_search.h"
#include "tests/fs/fs_harness.h"
#include "tools/mkdisk/fixtures.h"

#include <gtest/gtest.h>

namespace riri {
namespace {

using testing::FsHarness;
using testing::TempImage;

PackedTime at(unsigned day, unsigned hour, unsigned minute, unsigned second)
{
    return mkdisk::packed(2013, 5, day, hour, minute, second);
}

// A file for reading on the fixture's partition, which a search places.
ClusterFile ReaderOn(FsHarness& h)
{
    // Only the kind and the driver are set here; search_time fills in the position, and the tests
    // read it back as cur_cluster.
    ClusterFile f;
    f.kind = FileKind::Read;
    f.driver = &h.driver();
    return f;
}

// One row of a search table. channel, t, repeat_key and mode go to search_time. result is the
// return value the row expects; the cases use 0 for a found file and 6 for none. cluster is
// compared only when result is 0.
struct SearchCase
{
    const char* name;
    unsigned channel;
    PackedTime t;
    unsigned repeat_key;
    int mode;
    int result;
    std::uint32_t cluster;
};

// One image and one harness serve every row. Each row gets a fresh ClusterFile and a fresh
// TimeSearch, so no place found by one row carries into the next. Every call passes 255 and 255 as
// its last two arguments.
void run_cases(const char* fixture, const SearchCase* begin, const SearchCase* end)
{
    TempImage image(testing::fixture_disk(fixture));
    FsHarness h(image.path());
    h.init();
    for (const SearchCase* c = begin; c != end; ++c) {
        ClusterFile f = ReaderOn(h);
        TimeSearch search;
        EXPECT_EQ(search_time(h.fs(), search, f, c->channel, c->t, c->mode, c->repeat_key, 255, 255),
                  c->result)
            << c->name;
        // A failed search leaves cur_cluster unchecked, so rows expecting 6 carry cluster 0 only
        // as filler.
        if (c->result == 0) {
            EXPECT_EQ(f.cur_cluster, c->cluster) << c->name;
        }
    }
}

TEST(TimeSearch, SameSecondFilesAreToldApartByRepeatNumber)
{
    // Two files start at 10:00:00 on day 17. Repeat keys 0 and 1 pick them (1187 and 1188), and
    // key 2 runs past them to 1189, which holds the next second.
    const PackedTime t = at(17, 10, 0, 0);
    const SearchCase cases[] = {
        {"repeat 0", 3, t, 0, kSearchFileStart, 0, 1187},
        {"repeat 1", 3, t, 1, kSearchFileStart, 0, 1188},
        {"repeat 2: the next second's file", 3, t, 2, kSearchFileStart, 0, 1189},
        {"inside the second file", 3, at(17, 10, 0, 2), 0, kSearchFileStart, 0, 1189},
        // Both files hold 10:00:02; the binary search settles on the later one.
        {"holding cluster", 3, at(17, 10, 0, 2), 0, kSearchHoldingCluster, 0, 1188},
        {"other channel", 4, t, 0, kSearchFileStart, 6, 0},
    };
    run_cases("same-second", std::begin(cases), std::end(cases));
}

TEST(TimeSearch, FindsTheRightRecordingAtDayAndSectionBoundaries)
{
    // From these rows, channel 0 has two sections: one starting at 12:00 on day 17 at cluster
    // 1194, and one starting at 23:57 at 1187 and running past midnight. In file-start mode the
    // next start at or after t is returned, so 23:57:30 gives 1190. Holding-cluster mode returns
    // the cluster that holds t, such as 1188 for 23:58:30.
    const SearchCase cases[] = {
        {"first file start", 0, at(17, 23, 57, 0), 0, kSearchFileStart, 0, 1187},
        {"inside a file: the next start, over midnight", 0, at(17, 23, 57, 30), 0, kSearchFileStart, 0, 1190},
        {"last second of the day", 0, at(17, 23, 59, 59), 0, kSearchFileStart, 0, 1190},
        {"midnight", 0, at(18, 0, 0, 0), 0, kSearchFileStart, 0, 1190},
        {"gap before the last file", 0, at(18, 0, 3, 0), 0, kSearchFileStart, 0, 1193},
        {"after everything", 0, at(18, 0, 6, 0), 0, kSearchFileStart, 6, 0},
        {"second section start", 0, at(17, 12, 0, 0), 0, kSearchFileStart, 0, 1194},
        {"before both sections", 0, at(17, 11, 0, 0), 0, kSearchFileStart, 0, 1194},
        {"inside the second section: the first section's file", 0, at(17, 12, 1, 0), 0, kSearchFileStart, 0,
         1187},
        {"channel 1 over midnight", 1, at(17, 23, 59, 0), 0, kSearchFileStart, 0, 1192},
        {"holding cluster", 0, at(17, 23, 58, 30), 0, kSearchHoldingCluster, 0, 1188},
        {"holding cluster in the second section", 0, at(17, 12, 1, 0), 0, kSearchHoldingCluster, 0, 1195},
        {"holding cluster after a gap", 0, at(18, 0, 3, 0), 0, kSearchHoldingCluster, 0, 1193},
    };
    run_cases("two-days", std::begin(cases), std::end(cases));
}

TEST(TimeSearch, ListingFollowsStartTimesFromTheFileHoldingT)
{
    TempImage image(testing::fixture_disk("two-days"));
    FsHarness h(image.path());
    h.init();
    ClusterFile f = ReaderOn(h);
    TimeSearch search;
    // The holding-cluster search at 23:57:30 sets the place to the file that holds t (1187).
    // next_file then steps through later starts and returns 0 when none are left.
    ASSERT_EQ(search_time(h.fs(), search, f, 0, at(17, 23, 57, 30), kSearchHoldingCluster, 0, 255, 255), 0);
    std::vector<std::uint32_t> listed;
    for (std::uint32_t c; (c = next_file(h.fs(), search, f, 0, false, 255)) != 0;)
        listed.push_back(c);
    EXPECT_EQ(listed, (std::vector<std::uint32_t>{1187, 1190, 1193}));

    // From before both sections every file of the channel comes, oldest first.
    ASSERT_EQ(search_time(h.fs(), search, f, 0, at(17, 11, 0, 0), kSearchHoldingCluster, 0, 255, 255), 0);
    listed.clear();
    for (std::uint32_t c; (c = next_file(h.fs(), search, f, 0, false, 255)) != 0;)
        listed.push_back(c);
    // Searching from 11:00 starts at the 12:00 section (1194) and then moves on into the 23:57
    // section, so sections are listed in start order, not cluster order.
    EXPECT_EQ(listed, (std::vector<std::uint32_t>{1194, 1187, 1190, 1193}));
}

// Every handle on a partition searches its sections: one search must not
// move another's place in them.
TEST(TimeSearch, TwoSearchesOnOnePartitionKeepTheirOwnPlaces)
{
    TempImage image(testing::fixture_disk("two-days"));
    FsHarness h(image.path());
    h.init();
    ClusterFile f = ReaderOn(h);
    ClusterFile g = ReaderOn(h);
    TimeSearch listing;
    TimeSearch other;
    // listing takes one step. Then other, a second handle on the same partition, searches and
    // takes two steps before listing goes on. The expected list is the same one that an
    // uninterrupted listing gives.
    ASSERT_EQ(search_time(h.fs(), listing, f, 0, at(17, 11, 0, 0), kSearchHoldingCluster, 0, 255, 255), 0);
    std::vector<std::uint32_t> listed = {next_file(h.fs(), listing, f, 0, false, 255)};
    ASSERT_EQ(search_time(h.fs(), other, g, 0, at(17, 11, 0, 0), kSearchHoldingCluster, 0, 255, 255), 0);
    next_file(h.fs(), other, g, 0, false, 255);
    next_file(h.fs(), other, g, 0, false, 255);
    // The cap of 8 ends the loop if a disturbed listing were to repeat files instead of reaching
    // 0.
    for (std::uint32_t c; listed.size() < 8 && (c = next_file(h.fs(), listing, f, 0, false, 255)) != 0;)
        listed.push_back(c);
    EXPECT_EQ(listed, (std::vector<std::uint32_t>{1194, 1187, 1190, 1193}));
}

TEST(TimeSearch, SectionListSkipsBrokenSectionsAndSortsByStart)
{
    TempImage image(testing::fixture_disk("two-days"));
    FsHarness h(image.path());
    h.init();
    Driver& d = h.driver();
    TimeSearch search;
    // The list is built straight from the driver's sections. The two entries come sorted by start
    // time, so 1194 (12:00) is ahead of 1187.
    build_section_list(d, &search);
    ASSERT_EQ(search.count, 2);
    EXPECT_EQ(search.candidates[0].section->start_cluster, 1194u); // 12:00 sorts before 23:57
    EXPECT_EQ(search.candidates[1].section->start_cluster, 1187u);
    // Moving start_cluster past end_cluster leaves section 1 with no valid range. Rebuilding into
    // the same TimeSearch then counts 1, so each build replaces the list rather than adding to it.
    d.sections[1].start_cluster = d.sections[1].end_cluster + 1;
    build_section_list(d, &search);
    EXPECT_EQ(search.count, 1);
}

} // namespace
} // namespace riri
