// The recording-storage exports as callers reach them: before any vehicle
// disk is mounted every call answers with its failure result; over a disk
// image the log query brings the file system up, and the search and export
// find and copy the image's recordings (a recording behind its index part to
// its end, and one whose sectors cannot all be read); over every fixture the
// search of every channel at once finds what the channels find one by one;
// a running export keeps the library loaded.
#include "engine/storage/search_file_info.h"
#include "tests/engine/storage/export_reports.h"
#include "tests/engine/storage/search_rows.h"
#include "tests/engine/win32/morvant_library.h"
#include "tools/mkdisk/fixtures.h"
#include "tools/mkdisk/riri_image.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

using SearchStartFn = std::int32_t(__stdcall*)(std::int32_t, std::uint32_t, const std::uint32_t*,
                                               std::uint32_t*, void**);
using NoArgumentFn = void(__stdcall*)();
using ExportCallback = void(__stdcall*)(int, int, void*);
using ExportFn = std::uint32_t(__stdcall*)(const char*, const char*, ExportCallback, void*);
using CancelFn = std::uint32_t(__stdcall*)();
using QueryLogFn = std::uint32_t(__stdcall*)(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                                             std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                                             std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                                             std::uint8_t**, std::uint32_t*);
using GpsStartFn = std::uint32_t(__stdcall*)(void**, const std::uint32_t*, std::uint32_t, std::uint32_t*,
                                             std::uint32_t*);

const std::uint32_t kRange[12] = {2013, 5, 17, 0, 0, 0, 2013, 5, 18, 23, 59, 59};

TEST(MorvantStorageExports, WithoutAMountedDiskNothingIsFound)
{
    MorvantLibrary lib;
    ASSERT_TRUE(lib.loaded());

    std::uint32_t count = 7;
    void* records = &count;
    EXPECT_EQ(lib.get<SearchStartFn>("PLAY_SearchFileStart")(0, 1, kRange, &count, &records), -1);
    EXPECT_EQ(count, 7u);
    EXPECT_EQ(records, &count);
    lib.get<NoArgumentFn>("PLAY_SearchFileEnd")();

    std::uint32_t size = 9;
    EXPECT_EQ(lib.get<GpsStartFn>("PLAY_QueryGPSInfoStart")(&records, kRange, 0, &size, &count), 0u);
    EXPECT_EQ(size, 9u);
    lib.get<NoArgumentFn>("PLAY_QueryGPSInfoEnd")();

    std::uint8_t line[256];
    std::uint8_t* lines[1] = {line};
    count = 1;
    EXPECT_EQ(lib.get<QueryLogFn>("PLAY_QueryLog")(2013, 5, 17, 0, 0, 0, 2013, 5, 18, 0, 0, 0, lines, &count),
              0u);
    EXPECT_EQ(
        lib.get<QueryLogFn>("PLAY_QueryLog")(2013, 5, 17, 0, 0, 0, 2013, 5, 18, 0, 0, 0, nullptr, &count),
        0u);
}

TEST(MorvantStorageExports, AnExportOfNothingIsRefusedAndCancelAlwaysAnswers)
{
    MorvantLibrary lib;
    ASSERT_TRUE(lib.loaded());
    const ExportFn export_file = lib.get<ExportFn>("PLAY_ExportFile");
    EXPECT_EQ(export_file(nullptr, "C:\\out.tqv", nullptr, nullptr), 0u);
    EXPECT_EQ(export_file("/mnt/idea0/x.tqv", nullptr, nullptr, nullptr), 0u);
    EXPECT_EQ(lib.get<CancelFn>("PLAY_ExportFileCancel")(), 1u);
}

constexpr std::uint64_t kPartitionStart = 2048;
constexpr std::uint32_t kFirstData = 1187; // rev_clus of the 3,800,000-sector partition
constexpr std::uint16_t kIndexSectors = 64;

// The first sector of cluster n of the partition.
std::uint64_t ClusterSector(std::uint32_t n)
{
    mkdisk::Geometry g;
    mkdisk::compute_geometry(3800000, 64, &g);
    return kPartitionStart + g.data_off + std::uint64_t(n) * 64;
}

// One partition: two recordings of channels 0 and 1 with payload, the first
// behind an index part of one cluster, the second without; then one of
// channel 2 behind an index part, the last on the disk; and a device log of
// two items.
mkdisk::DiskSpec ImageLayout()
{
    mkdisk::DiskSpec layout;
    layout.sectors = kPartitionStart + 3800000;
    mkdisk::PartitionSpec p;
    p.start = kPartitionStart;
    p.sectors = 3800000;
    const std::uint32_t clusters[3] = {3, 2, 4};
    std::uint32_t first = kFirstData;
    for (unsigned i = 0; i < 3; ++i) {
        mkdisk::RecordingSpec r;
        r.first_cluster = first;
        r.clusters = clusters[i];
        r.channel = i;
        r.start_time = mkdisk::packed(2013, 5, 17, 10, 4 * i, 0);
        r.end_length = 20;
        r.image = 2;
        r.payload = true;
        r.index_sectors = i == 1 ? 0 : kIndexSectors;
        layout.recordings.push_back(r);
        first += clusters[i];
    }
    p.start_time1 = layout.recordings.front().start_time;
    p.end_time1 = mkdisk::packed(2013, 5, 17, 10, 12, 0);
    p.current_cluster = first - 1;
    p.index_synced_cluster = p.current_cluster;
    // Header with counters A = 2, B = 0; items of types 512 and 783.
    p.device_log.assign(64, 0);
    p.device_log[28] = 2;
    const std::uint32_t at = mkdisk::packed(2013, 5, 17, 10, 0, 0);
    const std::uint16_t types[2] = {512, 783};
    for (int i = 0; i < 2; ++i) {
        std::uint8_t* item = &p.device_log[32 + 16 * i];
        for (int b = 0; b < 4; ++b)
            item[b] = std::uint8_t(at >> (8 * b));
        item[4] = std::uint8_t(types[i]);
        item[5] = std::uint8_t(types[i] >> 8);
    }
    layout.partitions.push_back(p);
    return layout;
}

// Sectors [from, to) of a recording's payload as mkdisk wrote it.
std::vector<std::uint8_t> PayloadOf(std::uint32_t first_cluster, std::uint32_t from, std::uint32_t to)
{
    std::vector<std::uint8_t> bytes;
    for (std::uint64_t sector = ClusterSector(first_cluster) + from;
         sector < ClusterSector(first_cluster) + to; ++sector)
        for (unsigned i = 0; i < 512; ++i)
            bytes.push_back(mkdisk::payload_byte(sector, i));
    return bytes;
}

std::vector<std::uint8_t> ContentOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The image of ImageLayout and the path of a copy, in the temporary folder
// under the name, both removed at the end.
struct ImageAndCopy
{
    explicit ImageAndCopy(const std::string& name)
        : image(std::filesystem::temp_directory_path().string() + "\\" + name + ".img"),
          copy(std::filesystem::temp_directory_path().string() + "\\" + name + ".tqv")
    {
    }
    ~ImageAndCopy()
    {
        std::remove(copy.c_str());
        std::remove(image.c_str());
    }
    ImageAndCopy(const ImageAndCopy&) = delete;
    ImageAndCopy& operator=(const ImageAndCopy&) = delete;
    bool Write(std::string* error) const { return mkdisk::write_image(image, ImageLayout(), error); }

    const std::string image;
    const std::string copy;
};

TEST(MorvantStorageExports, OverADiskImageTheLogSearchAndExportWork)
{
    const ImageAndCopy files("storage-exports");
    const std::string& image = files.image;
    const std::string& copy = files.copy;
    std::string error;
    ASSERT_TRUE(files.Write(&error)) << error;
    _putenv_s("KESTRIN_DISK_IMAGES", image.c_str());
    {
        MorvantLibrary lib;
        ASSERT_TRUE(lib.loaded());
        std::uint8_t buffers[2][256];
        std::uint8_t* lines[2] = {buffers[0], buffers[1]};
        std::uint32_t count = 2;
        ASSERT_EQ(
            lib.get<QueryLogFn>("PLAY_QueryLog")(2013, 5, 17, 0, 0, 0, 2013, 5, 17, 0, 0, 0, lines, &count),
            1u);
        ASSERT_EQ(count, 2u);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(lines[1])),
                  "2013-05-17 10:00:00   ACC\xb6\xcf\xb5\xe7!");

        void* found = nullptr;
        ASSERT_EQ(lib.get<SearchStartFn>("PLAY_SearchFileStart")(0, 0, kRange, &count, &found), 0);
        ASSERT_EQ(count, 3u);
        const auto* records = static_cast<const storage::SearchFileInfo*>(found);
        EXPECT_EQ(records[1].channel, 2u);
        EXPECT_EQ(records[1].start[4], 4u);

        // A complete copy of a recording behind its index part: (2 x 64 + 20 - 64) sectors.
        using storage::testing::ExportReports;
        using storage::testing::Report;
        const ExportFn export_file = lib.get<ExportFn>("PLAY_ExportFile");
        ExportReports whole;
        ASSERT_EQ(export_file(records[0].path, copy.c_str(), &ExportReports::Callback, &whole), 1u);
        EXPECT_EQ(whole.WaitForEnd(), (std::vector<Report>{{0, 100}, {1, 100}}));
        std::this_thread::sleep_for(std::chrono::milliseconds(100)); // the thread closes its files
        EXPECT_EQ(records[0].find_data.size, 84u * 512);
        EXPECT_EQ(ContentOf(copy), PayloadOf(kFirstData, kIndexSectors, 2 * 64 + 20));

        // The image ends in the middle of the last recording: its later sectors cannot be read.
        std::filesystem::resize_file(image, (ClusterSector(kFirstData + 7) + 10) * 512);
        ExportReports cut;
        ASSERT_EQ(export_file(records[2].path, copy.c_str(), &ExportReports::Callback, &cut), 1u);
        const std::vector<Report> codes = cut.WaitForEnd();
        ASSERT_FALSE(codes.empty());
        EXPECT_EQ(codes.back(), (Report{-1, 0}));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        lib.get<NoArgumentFn>("PLAY_SearchFileEnd")();
    }
    _putenv_s("KESTRIN_DISK_IMAGES", "");
}

void __stdcall HoldTheExportThread(int, int, void* reported)
{
    SetEvent(static_cast<HANDLE>(reported));
    Sleep(INFINITE);
}

// Loads Morvant.dll over the image, starts an export of its first recording
// whose first report holds the export's thread, and frees the library: exits
// as ExitAfterFreeingMorvant says, or with 3 when the export never reported.
[[noreturn]] void ExitAfterFreeingAnExportingLibrary(const std::string& image, const std::string& copy)
{
    _putenv_s("KESTRIN_DISK_IMAGES", image.c_str());
    const HMODULE module = LoadLibraryA("Morvant.dll");
    const auto init_disk = reinterpret_cast<std::uint32_t(__stdcall*)()>(
        reinterpret_cast<void*>(GetProcAddress(module, "PLAY_InitDisk")));
    const auto search = reinterpret_cast<SearchStartFn>(
        reinterpret_cast<void*>(GetProcAddress(module, "PLAY_SearchFileStart")));
    const auto export_file =
        reinterpret_cast<ExportFn>(reinterpret_cast<void*>(GetProcAddress(module, "PLAY_ExportFile")));
    std::uint32_t count = 0;
    void* found = nullptr;
    if (!init_disk || !search || !export_file || init_disk() != 1 ||
        search(0, 0, kRange, &count, &found) != 0 || count == 0)
        ExitProcess(3);
    const HANDLE reported = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (export_file(static_cast<const storage::SearchFileInfo*>(found)->path, copy.c_str(),
                    &HoldTheExportThread, reported) != 1 ||
        WaitForSingleObject(reported, 10000) != WAIT_OBJECT_0)
        ExitProcess(3);
    ExitAfterFreeingMorvant(module);
}

// The export's thread runs the library's code until it ends: from the first
// export on the library stays loaded until the process ends, as it does from
// the first play graph or audio capture on. In a process of its own, where
// nothing else loaded the library before.
TEST(MorvantStorageExportsDeathTest, AnExportKeepsTheLibraryLoaded)
{
    const ImageAndCopy files("storage-export-pin");
    std::string error;
    ASSERT_TRUE(files.Write(&error)) << error;
    EXPECT_EXIT(ExitAfterFreeingAnExportingLibrary(files.image, files.copy), ::testing::ExitedWithCode(0),
                "");
}

// The days every fixture records on.
const std::uint32_t kFixtureDays[12] = {2013, 5, 16, 0, 0, 0, 2013, 5, 20, 24, 0, 0};
constexpr std::uint32_t kChannels = 16;

TEST(MorvantStorageExports, OnEveryFixtureEveryChannelAtOnceFindsWhatTheChannelsFindOneByOne)
{
    const std::string image = std::filesystem::temp_directory_path().string() + "\\storage-fixture.img";
    MorvantLibrary lib;
    ASSERT_TRUE(lib.loaded());
    const SearchStartFn search_start = lib.get<SearchStartFn>("PLAY_SearchFileStart");
    const auto search = [&](std::uint32_t channel) {
        std::uint32_t count = 0;
        void* records = nullptr;
        EXPECT_EQ(search_start(0, channel, kFixtureDays, &count, &records), 0);
        return storage::testing::RowsOf(static_cast<const storage::SearchFileInfo*>(records), count);
    };
    for (const std::string& fixture : mkdisk::fixture_names()) {
        mkdisk::DiskSpec spec;
        ASSERT_TRUE(mkdisk::fixture(fixture, &spec));
        std::string error;
        ASSERT_TRUE(mkdisk::write_image(image, spec, &error)) << error;
        _putenv_s("KESTRIN_DISK_IMAGES", image.c_str());
        ASSERT_EQ(lib.get<std::uint32_t(__stdcall*)()>("PLAY_InitDisk")(), 1u);

        const std::vector<storage::testing::SearchRow> all = search(0);
        std::vector<storage::testing::SearchRow> channels;
        for (std::uint32_t channel = 1; channel <= kChannels; ++channel) {
            const std::vector<storage::testing::SearchRow> one = search(channel);
            channels.insert(channels.end(), one.begin(), one.end());
        }
        EXPECT_FALSE(all.empty()) << fixture;
        EXPECT_TRUE(storage::testing::InSearchOrder(all)) << fixture;
        EXPECT_EQ(storage::testing::Sorted(all), storage::testing::Sorted(channels)) << fixture;
    }
    lib.get<NoArgumentFn>("PLAY_SearchFileEnd")();
    _putenv_s("KESTRIN_DISK_IMAGES", "");
    std::remove(image.c_str());
}

} // namespace
