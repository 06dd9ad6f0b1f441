// The recording-storage exports as callers reach them, before any vehicle
// disk is mounted: every call answers with its failure result and leaves
// the caller's outputs alone.
#include "tests/engine/win32/morvant_library.h"

#include <cstdint>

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

} // namespace
