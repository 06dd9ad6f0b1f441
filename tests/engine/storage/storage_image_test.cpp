// The recording storage over mkdisk images, through the real file system:
// the search returns what the image holds (every channel at once the same as
// channel by channel, on every fixture), the export copies it, the GPS query
// reads the GPS log of the device-log area.
#include "engine/storage/disk_operator.h"
#include "engine/storage/record_file_search.h"
#include "engine/storage/tq_storage_disk.h"
#include "fs/tq_file.h"
#include "tests/fs/fs_harness.h"
#include "tests/fs/listing_disk.h"
#include "tests/engine/storage/export_reports.h"
#include "tests/engine/storage/fake_storage_disk.h"
#include "tests/engine/storage/log_bytes.h"
#include "tests/engine/storage/search_rows.h"
#include "tests/scoped_time_zone.h"
#include "tools/mkdisk/fixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace storage {
namespace {

using riri::testing::FsHarness;
using riri::testing::TempImage;
using testing::Report;

constexpr std::uint32_t kFirstData = 1187; // rev_clus of the standard partition
// Used as 64 sectors of 512 bytes per cluster when a recording's expected size is worked out.
constexpr std::uint32_t kSectorsPerCluster = 64;

mkdisk::RecordingSpec Recording(std::uint32_t first, std::uint32_t clusters, unsigned channel,
                                std::uint32_t start)
{
    // payload is set so that the image holds recording bytes, which the export tests compare with
    // riri::testing::recording_bytes.
    mkdisk::RecordingSpec r;
    r.first_cluster = first;
    r.clusters = clusters;
    r.channel = channel;
    r.start_time = start;
    r.end_length = 20;
    r.image = 2;
    r.payload = true;
    return r;
}

// Section 1 from the first recording to the end of the last.
mkdisk::DiskSpec Disk(const std::vector<mkdisk::RecordingSpec>& recordings)
{
    // The recordings must not be empty and must be listed in time order. front() opens section 1,
    // and back() gives both its end and the current cluster.
    mkdisk::DiskSpec layout = riri::testing::standard_disk(mkdisk::kFixtureStart);
    layout.recordings = recordings;
    mkdisk::PartitionSpec& p = layout.partitions[0];
    const mkdisk::RecordingSpec& last = recordings.back();
    p.start_time1 = recordings.front().start_time;
    // End of the last recording: its start plus clusters times seconds_per_cluster.
    p.end_time1 = mkdisk::packed_later(last.start_time, last.clusters * last.seconds_per_cluster);
    // The last cluster of the last recording, taking clusters to be consecutive from
    // first_cluster.
    p.current_cluster = last.first_cluster + last.clusters - 1;
    p.index_synced_cluster = p.current_cluster;
    return layout;
}

// Channels 0-2 over two days; channel 1 runs past midnight.
std::vector<mkdisk::RecordingSpec> TwoDays()
{
    // The clusters run back to back from kFirstData: 20, 1, 1, 2, 1 and 1, so the fourth recording
    // holds kFirstData+22 and +23. Its two clusters end at 00:01:00 on May 18, per the path
    // expected below.
    return {
        Recording(kFirstData, 20, 0, mkdisk::packed(2013, 5, 17, 10, 0, 0)),
        Recording(kFirstData + 20, 1, 1, mkdisk::packed(2013, 5, 17, 10, 30, 0)),
        Recording(kFirstData + 21, 1, 2, mkdisk::packed(2013, 5, 17, 11, 0, 0)),
        Recording(kFirstData + 22, 2, 1, mkdisk::packed(2013, 5, 17, 23, 59, 0)),
        Recording(kFirstData + 24, 1, 0, mkdisk::packed(2013, 5, 18, 8, 0, 0)),
        Recording(kFirstData + 25, 1, 2, mkdisk::packed(2013, 5, 18, 9, 0, 0)),
    };
}

// The record the search should give for a recording of the image.
struct Expected
{
    // The channel as the search reports it, which is the spec's channel plus 1, together with the
    // six calendar fields of start and end and the byte size.
    std::uint32_t channel;
    std::vector<std::uint32_t> start, end;
    std::uint64_t size;
};

// Unpacks a packed time: the year from 2000 is bits 26 and up, the month bits 22-25, the day bits
// 17-21, the hour bits 12-16, the minute bits 6-11 and the second bits 0-5.
std::vector<std::uint32_t> Fields(std::uint32_t packed)
{
    return {2000 + (packed >> 26), packed >> 22 & 15, packed >> 17 & 31,
            packed >> 12 & 31,     packed >> 6 & 63,  packed & 63};
}

Expected ExpectedOf(const mkdisk::RecordingSpec& r)
{
    // The size counts every cluster but the last in full and the last by end_length sectors. For
    // 20 clusters that is (19 * 64 + 20) * 512 = 632,832 bytes.
    return {r.channel + 1, Fields(r.start_time),
            Fields(mkdisk::packed_later(r.start_time, r.clusters * r.seconds_per_cluster)),
            ((r.clusters - 1) * kSectorsPerCluster + r.end_length) * 512ull};
}

// Copies the first six start and end fields and the size out of a search record, so it compares
// field by field with ExpectedOf.
Expected Found(const SearchFileInfo& r)
{
    return {r.channel, std::vector<std::uint32_t>(r.start, r.start + 6),
            std::vector<std::uint32_t>(r.end, r.end + 6), r.find_data.size};
}

// Lets the gmock matchers compare Expected values.
bool operator==(const Expected& a, const Expected& b)
{
    return a.channel == b.channel && a.start == b.start && a.end == b.end && a.size == b.size;
}

// Found by argument-dependent lookup, so gmock prints failing Expected values readably.
void PrintTo(const Expected& e, std::ostream* os)
{
    *os << "ch" << e.channel << " " << ::testing::PrintToString(e.start) << "-"
        << ::testing::PrintToString(e.end) << " " << e.size << " bytes";
}

class StorageImageTest : public ::testing::Test
{
  protected:
    // Each member depends on the one before it: harness opens image's file, disk uses harness's
    // file system, and disk_operator uses disk. The declaration order below keeps that order.
    explicit StorageImageTest(const mkdisk::DiskSpec& layout = Disk(TwoDays()))
        : image(layout), harness(image.path())
    {
        harness.host().keep_traces = false;
        harness.init();
    }

    std::vector<SearchFileInfo> Search(std::uint32_t channel, const TimeRange& range)
    {
        std::uint32_t count = 0;
        SearchFileInfo* records = nullptr;
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_EQ(disk_operator.SearchFileStart(0, channel, range, &count, &records), 0);
        return std::vector<SearchFileInfo>(records, records + (records ? count : 0));
    }

    TempImage image;
    FsHarness harness;
    TqStorageDisk disk{&harness.fs()};
    CDiskOperator disk_operator{disk};
};

// Ends at hour 24 of May 18, which is midnight on May 19, so both days are covered whole.
const TimeRange kBothDays{2013, 5, 17, 0, 0, 0, 2013, 5, 18, 24, 0, 0};

TEST_F(StorageImageTest, EveryChannelOverTwoDaysGivesTheImagesRecordingsOnce)
{
    std::vector<Expected> expected;
    for (const mkdisk::RecordingSpec& r : TwoDays())
        expected.push_back(ExpectedOf(r));

    const std::vector<SearchFileInfo> found = Search(0, kBothDays);

    std::vector<Expected> got;
    for (const SearchFileInfo& r : found)
        got.push_back(Found(r));
    // The order expected is the order of TwoDays, which is start-time order across both days and
    // all three channels.
    EXPECT_THAT(got, ::testing::ElementsAreArray(expected));
    ASSERT_EQ(found.size(), 6u);
    // The midnight recording keeps the day folder of its start day and the 002 folder of its
    // reported channel. attribute holds its first cluster.
    EXPECT_EQ(std::string(found[3].path),
              "/mnt/idea0/2013-05-17/002/xxx_ch2_2013.05.17.23.59.00_2013.05.18.00.01.00_R_FF.tqv");
    EXPECT_EQ(found[3].find_data.attribute, kFirstData + 22);
}

TEST_F(StorageImageTest, OneChannelAndItsMidnightRecording)
{
    // Reported channel 2 is spec channel 1. Its other recording ended at 10:31 on May 17, so only
    // the one from 23:59 overlaps this range, at 00:00-00:01 on May 18.
    const std::vector<SearchFileInfo> found = Search(2, {2013, 5, 18, 0, 0, 0, 2013, 5, 18, 12, 0, 0});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(Found(found[0]), ExpectedOf(TwoDays()[3]));
}

TEST_F(StorageImageTest, BatchesOverTheRealListingKeepTheOrder)
{
    RecordFileSearch search(disk);
    std::vector<int> sizes;
    std::vector<std::uint32_t> clusters;
    // Batches of at most 4 over six recordings give 4 and then 2. The attribute order shows that
    // batching keeps first-cluster order.
    for (int n = search.Start(0, kBothDays.Start(), kBothDays.End(), 0, 4); n > 0; n = search.NextBatch()) {
        sizes.push_back(n);
        for (int i = 0; i < n; ++i)
            clusters.push_back(search.batch()[i].find_data.attribute);
    }
    search.Close();
    EXPECT_THAT(sizes, ::testing::ElementsAre(4, 2));
    std::vector<std::uint32_t> expected;
    for (const mkdisk::RecordingSpec& r : TwoDays())
        expected.push_back(r.first_cluster);
    EXPECT_EQ(clusters, expected);
}

// The recorder's channels.
constexpr std::uint32_t kChannels = 16;
// The days every fixture records on.
const TimeRange kFixtureDays{2013, 5, 16, 0, 0, 0, 2013, 5, 20, 24, 0, 0};

TEST(StorageFixtureSearch, EveryChannelAtOnceFindsWhatTheChannelsFindOneByOne)
{
    // Each fixture gets its own image and file system, so no cached state carries from one fixture
    // to the next.
    for (const std::string& fixture : mkdisk::fixture_names()) {
        TempImage image(riri::testing::fixture_disk(fixture));
        FsHarness harness(image.path());
        harness.host().keep_traces = false;
        harness.init();
        TqStorageDisk disk{&harness.fs()};
        CDiskOperator disk_operator{disk};
        const auto search = [&](std::uint32_t channel) {
            std::uint32_t count = 0;
            SearchFileInfo* records = nullptr;
            EXPECT_EQ(disk_operator.SearchFileStart(0, channel, kFixtureDays, &count, &records), 0);
            // count is read only together with the records pointer. RowsOf turns the pair into
            // comparable rows.
            return testing::RowsOf(records, count);
        };
        const std::vector<testing::SearchRow> all = search(0);
        std::vector<testing::SearchRow> channels;
        for (std::uint32_t channel = 1; channel <= kChannels; ++channel) {
            const std::vector<testing::SearchRow> one = search(channel);
            channels.insert(channels.end(), one.begin(), one.end());
        }
        EXPECT_FALSE(all.empty()) << fixture;
        EXPECT_TRUE(testing::InSearchOrder(all)) << fixture;
        // Sorted, because the per-channel results are put together channel after channel, not in
        // the all-channel order.
        EXPECT_EQ(testing::Sorted(all), testing::Sorted(channels)) << fixture;
    }
}

// Recordings in the first hour of a summer and of a winter day. The search
// reads their calendar fields and keeps to one rule for them and for its
// range, so each comes once with its own day in zones with summer time too.
class SummerTimeSearch : public ::testing::TestWithParam<const char*>
{
};

TEST_P(SummerTimeSearch, ListsEachFirstHourRecordingOnceOnItsOwnDay)
{
    // Set before the image and the search are made, so both run in this zone.
    test_support::ScopedTimeZone zone(GetParam());
    std::vector<mkdisk::RecordingSpec> recordings;
    // 611 is June 11 and 1210 is December 10. Each day gets recordings at 00:00:00, 00:30:00 and
    // 00:59:59, each one cluster long.
    for (const unsigned month_day : {611u, 1210u})
        for (const unsigned minute_second : {0u, 3000u, 5959u})
            recordings.push_back(Recording(kFirstData + std::uint32_t(recordings.size()), 1, 0,
                                           mkdisk::packed(2013, month_day / 100, month_day % 100, 0,
                                                          minute_second / 100, minute_second % 100)));
    TempImage image(Disk(recordings));
    FsHarness harness(image.path());
    harness.host().keep_traces = false;
    harness.init();
    TqStorageDisk disk{&harness.fs()};
    CDiskOperator disk_operator{disk};
    std::uint32_t count = 0;
    SearchFileInfo* records = nullptr;
    ASSERT_EQ(disk_operator.SearchFileStart(0, 0, {2013, 6, 11, 0, 0, 0, 2013, 12, 10, 24, 0, 0}, &count, &records),
              0);
    std::vector<Expected> expected, got;
    for (const mkdisk::RecordingSpec& r : recordings)
        expected.push_back(ExpectedOf(r));
    // The records pointer is checked because a failed search may leave it null.
    for (std::uint32_t i = 0; records != nullptr && i < count; ++i)
        got.push_back(Found(records[i]));
    EXPECT_THAT(got, ::testing::ElementsAreArray(expected));
}

// POSIX TZ strings: one zone with summer time in Central Europe, one in the US Eastern zone, and
// UTC with none.
INSTANTIATE_TEST_SUITE_P(Zones, SummerTimeSearch,
                         ::testing::Values("CET-1CEST,M3.5.0,M10.5.0/3", "EST5EDT,M3.2.0,M11.1.0", "UTC0"));

class ImageExportTest : public StorageImageTest
{
  protected:
    // The export's target file lies next to the image, with ".exported" added to its name.
    explicit ImageExportTest(const mkdisk::DiskSpec& layout = Disk(TwoDays()))
        : StorageImageTest(layout), destination(image.path() + ".exported")
    {
    }
    ~ImageExportTest() override
    {
        // The thread closes its files after its last report.
        for (int i = 0; i < 4000 && disk_operator.ExportBusy(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::remove(destination.c_str());
    }

    std::vector<std::uint8_t> Written() const
    {
        std::ifstream in(destination, std::ios::binary);
        // Reads the whole target file. A missing file gives an empty vector.
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

    testing::InstalledVehicleDisk installed{disk};
    std::string destination;
};

TEST_F(ImageExportTest, CopiesTheRecordingsExactPayloadWithProgress)
{
    const std::vector<SearchFileInfo> found = Search(1, kBothDays);
    ASSERT_FALSE(found.empty());
    testing::ExportReports reports;
    // A return of 1 means the export started. Its reports arrive from another thread, so
    // WaitForEnd collects them.
    ASSERT_EQ(disk_operator.ExportFile(found[0].path, destination.c_str(), &testing::ExportReports::Callback,
                                       &reports),
              1u);

    EXPECT_THAT(reports.WaitForEnd(),
                ::testing::ElementsAre(std::pair{0, 80}, std::pair{0, 100}, std::pair{1, 100}));
    const std::uint32_t size = std::uint32_t(found[0].find_data.size);
    // found[0] is the 20-cluster recording at kFirstData, copied from its first byte to its
    // reported size.
    EXPECT_EQ(Written(), riri::testing::recording_bytes(kFirstData, 0, size));
}

TEST_F(ImageExportTest, AnUnreadableSectorBeforeTheEndFailsTheExport)
{
    const std::vector<SearchFileInfo> found = Search(1, kBothDays);
    ASSERT_FALSE(found.empty());
    mkdisk::Geometry g;
    mkdisk::compute_geometry(3800000, kSectorsPerCluster, &g);
    // The first sector of cluster kFirstData + 19, which is the last of this recording's 20
    // clusters, with clusters counted from g.data_off.
    const std::uint64_t last_cluster =
        mkdisk::kFixtureStart + g.data_off + std::uint64_t(kFirstData + 19) * 64;
    harness.disk().fail_read(0, last_cluster);
    testing::ExportReports reports;
    ASSERT_EQ(disk_operator.ExportFile(found[0].path, destination.c_str(), &testing::ExportReports::Callback,
                                       &reports),
              1u);

    const std::vector<std::pair<int, int>> codes = reports.WaitForEnd();
    ASSERT_FALSE(codes.empty());
    // The failure shows as a last report of (-1, 0), after whatever progress came before.
    EXPECT_EQ(codes.back(), (std::pair{-1, 0}));
}

// The usual recording of a recorder disk: its index part first, which a new
// handle of the file system steps over. A three-second alarm recording of
// 95,232 bytes behind 262,144 bytes of index, and one of 1,026,048 bytes.
constexpr std::uint16_t kIndexSectors = 512;
// 512 sectors * 512 = 262,144 bytes.
constexpr std::uint32_t kIndexBytes = kIndexSectors * 512;

std::vector<mkdisk::RecordingSpec> IndexedRecordings()
{
    mkdisk::RecordingSpec alarm = Recording(kFirstData, 11, 0, mkdisk::packed(2013, 5, 17, 10, 0, 0));
    alarm.record_type = 1;
    // On disk the alarm takes (10 * 64 + 58) * 512 = 357,376 bytes. The search reports 357,376 -
    // 262,144 = 95,232, the part behind the index.
    alarm.end_length = 58;
    alarm.index_sectors = kIndexSectors;
    mkdisk::RecordingSpec longer = Recording(kFirstData + 11, 40, 1, mkdisk::packed(2013, 5, 17, 10, 11, 0));
    // 40 clusters make (39 * 64 + 20) * 512 = 1,288,192 bytes. Less the index part, that leaves
    // 1,026,048.
    longer.index_sectors = kIndexSectors;
    return {alarm, longer};
}

class IndexedExportTest : public ImageExportTest
{
  protected:
    IndexedExportTest() : ImageExportTest(Disk(IndexedRecordings())) {}

    // What a new handle of the same path reads.
    std::vector<std::uint8_t> ReadThroughANewHandle(const char* path)
    {
        // Checked with EXPECT and an early return, since ASSERT cannot be used in a function that
        // returns a value.
        riri::TqHandle* h = riri::tq_fopen(harness.fs(), path, "rb");
        EXPECT_NE(h, nullptr) << path;
        if (h == nullptr)
            return {};
        std::vector<std::uint8_t> all = riri::testing::read_to_end(harness.fs(), h, 65536);
        riri::tq_fclose(harness.fs(), h);
        return all;
    }

    std::vector<Report> Export(const SearchFileInfo& found)
    {
        testing::ExportReports reports;
        EXPECT_EQ(disk_operator.ExportFile(found.path, destination.c_str(), &testing::ExportReports::Callback,
                                           &reports),
                  1u);
        // Returns the reports once the export thread has sent its last one.
        return reports.WaitForEnd();
    }
};

TEST_F(IndexedExportTest, ACompleteCopyBehindTheIndexPartReportsTheEnd)
{
    struct Case
    {
        std::uint32_t channel;
        std::uint32_t first_cluster;
        std::uint32_t bytes;
        std::vector<Report> reports;
    };
    const Case cases[] = {
        {1, kFirstData, 95232, {{0, 100}, {1, 100}}},
        {2, kFirstData + 11, 1026048, {{0, 49}, {0, 99}, {0, 100}, {1, 100}}},
    };
    for (const Case& c : cases) {
        const std::vector<SearchFileInfo> found = Search(c.channel, kBothDays);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].find_data.size, c.bytes);
        EXPECT_EQ(Export(found[0]), c.reports) << found[0].path;
        const std::vector<std::uint8_t> written = Written();
        // The export skips the index part just as a newly opened handle does, so both give the
        // bytes from kIndexBytes to kIndexBytes + bytes.
        EXPECT_EQ(written, ReadThroughANewHandle(found[0].path));
        EXPECT_EQ(written,
                  riri::testing::recording_bytes(c.first_cluster, kIndexBytes, kIndexBytes + c.bytes));
    }
}

TEST_F(IndexedExportTest, AnUnreadableSectorBehindTheIndexPartStillFails)
{
    const std::vector<SearchFileInfo> found = Search(2, kBothDays);
    ASSERT_EQ(found.size(), 1u);
    mkdisk::Geometry g;
    mkdisk::compute_geometry(3800000, kSectorsPerCluster, &g);
    const std::uint64_t middle =
        mkdisk::kFixtureStart + g.data_off + std::uint64_t(kFirstData + 11 + 20) * 64;
    harness.disk().fail_read(0, middle);
    const std::vector<Report> reports = Export(found[0]);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), (Report{-1, 0}));
}

// The first-day query below finds two of these fixes and the two-day query all three.
const testing::GpsFix kFixes[] = {
    {{0x20, 0x13, 0x05, 0x17, 0x10, 0x00, 0x00}, {1, 2, 3, 4}},
    {{0x20, 0x13, 0x05, 0x17, 0x10, 0x00, 0x05}, {5, 6, 7, 8}},
    {{0x20, 0x13, 0x05, 0x18, 0x09, 0x30, 0x00}, {9, 10, 11, 12}},
};

mkdisk::DiskSpec GpsDisk()
{
    mkdisk::DiskSpec layout = Disk(TwoDays());
    testing::GpsLogBuilder log;
    std::vector<testing::GpsIndexRecord> index;
    for (const testing::GpsFix& fix : kFixes)
        index.push_back(log.Add(fix));
    // The TwoDays layout, with the GPS log in partition 0's device-log area and one index record
    // per fix.
    layout.partitions[0].device_log = log.Bytes(index, std::uint32_t(index.size()));
    return layout;
}

class ImageGpsTest : public StorageImageTest
{
  protected:
    ImageGpsTest() : StorageImageTest(GpsDisk()) {}
};

TEST_F(ImageGpsTest, ThePointsOfARangeFromTheGpsLog)
{
    GPSInfo* points = nullptr;
    std::uint32_t size = 0, count = 0;
    const TimeRange first_day{2013, 5, 17, 0, 0, 0, 2013, 5, 17, 23, 59, 59};
    // A return of 1 is success, and size is 40 bytes for the two points.
    ASSERT_EQ(disk_operator.QueryGPSInfoStart(&points, first_day, 0, &size, &count), 1u);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(size, 40u);
    EXPECT_THAT(
        (std::vector<std::uint32_t>{points[1].year, points[1].month, points[1].day, points[1].hour,
                                    points[1].minute, points[1].second, points[1].value1, points[1].value4}),
        ::testing::ElementsAre(2013u, 5u, 17u, 10u, 0u, 5u, 5u, 8u));

    // A file-system restart invalidates the log's handles; the next query opens them again.
    ASSERT_EQ(harness.init(), 0);
    ASSERT_EQ(disk_operator.QueryGPSInfoStart(&points, kBothDays, 0, &size, &count), 1u);
    EXPECT_EQ(count, 3u);
    // 11 is the third value of the third fix, read through the handles opened again after the
    // restart.
    EXPECT_EQ(points[2].value3, 11u);
    // Ends the query after its points have been read.
    disk_operator.QueryGPSInfoEnd();
}

} // namespace
} // namespace storage
