// The recording-storage exports as callers reach them: before any vehicle
// disk is mounted every call answers with its failure result; over a disk
// image the log query brings the file system up, and the search and export
// find and copy the image's recordings.
#include "fs/storage/search_file_info.h"
#include "tests/engine/win32/morvant_library.h"
#include "tools/mkdisk/riri_image.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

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

// One partition: two recordings of channels 0 and 1 with payload, and a
// device log of two items.
mkdisk::DiskSpec ImageLayout()
{
    mkdisk::DiskSpec layout;
    layout.sectors = 2048 + 3800000;
    mkdisk::PartitionSpec p;
    p.start = 2048;
    p.sectors = 3800000;
    const std::uint32_t first = 1187; // rev_clus of this partition
    for (unsigned i = 0; i < 2; ++i) {
        mkdisk::RecordingSpec r;
        r.first_cluster = first + 2 * i;
        r.clusters = 2;
        r.channel = i;
        r.start_time = mkdisk::packed(2013, 5, 17, 10, 2 * i, 0);
        r.end_length = 20;
        r.image = 2;
        r.payload = true;
        layout.recordings.push_back(r);
    }
    p.start_time1 = layout.recordings.front().start_time;
    p.end_time1 = mkdisk::packed(2013, 5, 17, 10, 4, 0);
    p.current_cluster = first + 3;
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

struct Exported
{
    int last_code = 99;
    bool ended = false;
};

void __stdcall OnExport(int code, int value, void* user)
{
    Exported* e = static_cast<Exported*>(user);
    e->last_code = code;
    e->ended = code != 0;
}

TEST(MorvantStorageExports, OverADiskImageTheLogSearchAndExportWork)
{
    const std::string folder = std::filesystem::temp_directory_path().string();
    const std::string image = folder + "\\storage-exports.img";
    const std::string copy = folder + "\\storage-exports.tqv";
    std::string error;
    ASSERT_TRUE(mkdisk::write_image(image, ImageLayout(), &error)) << error;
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
        ASSERT_EQ(count, 2u);
        const auto* records = static_cast<const storage::SearchFileInfo*>(found);
        EXPECT_EQ(records[1].channel, 2u);
        EXPECT_EQ(records[1].start[4], 2u);

        Exported exported;
        ASSERT_EQ(lib.get<ExportFn>("PLAY_ExportFile")(records[0].path, copy.c_str(), &OnExport, &exported),
                  1u);
        for (int i = 0; i < 2000 && !exported.ended; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(exported.last_code, 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(100)); // the thread closes its files
        EXPECT_EQ(std::filesystem::file_size(copy), records[0].find_data.size);
        lib.get<NoArgumentFn>("PLAY_SearchFileEnd")();
    }
    _putenv_s("KESTRIN_DISK_IMAGES", "");
    std::remove(copy.c_str());
    std::remove(image.c_str());
}

} // namespace
