// The file interface over the "listing" fixture: recordings opened by
// their listing and summary names, their index parts, the general read and
// seek paths, the table of 256 handles, the lock bracket and handles that
// outlive a re-initialisation.
#include "fs/file_system.h"
#include "fs/tq_file.h"
#include "fs/tq_find.h"
#include "tests/fs/listing_disk.h"
#include "tools/mkdisk/riri_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace riri {
namespace {

using testing::ListingDisk;
using testing::recording_bytes;

// Night: 3 clusters, 20 sectors in the last, 2 index sectors in its item.
constexpr std::uint32_t kNightLength = (2 * 64 + 20) * 512;
// A listed open places the position just past the index part, at 1024 bytes. The night length of
// 148 sectors is 75776 bytes, counted from the start of the index part.
constexpr std::uint32_t kNightIndex = 2 * 512;
// Morning: 4 index sectors known only from its TQII header.
constexpr std::uint32_t kMorningLength = (64 + 20) * 512;
// The morning length of 84 sectors is 43008 bytes. Its index part is 2048 bytes, and the open
// learns that size from the TQII header rather than from the directory item.
constexpr std::uint32_t kMorningIndex = 4 * 512;

std::string day18(const char* name)
{
    // Builds a full path in the day-18 directory of channel 001 from a bare file name.
    return std::string(testing::kDay18) + name;
}

std::string with_extension(std::string path, const char* extension)
{
    // Overwrites the last four characters, so ".tqv" becomes ".idx". The path must have at least
    // four characters.
    return path.replace(path.size() - 4, 4, extension);
}

TEST(TqFile, ListedRecordingReadsItsPayloadAfterTheIndexPartInEveryChunkSize)
{
    ListingDisk disk;
    // The file is reopened for each chunk size. The sizes include 513 and 1000, which are not
    // multiples of a sector, and 65536, which is larger than one 64-sector cluster of 32768 bytes.
    // Reads therefore split at sector and cluster edges.
    for (std::uint32_t chunk : {1000u, 4096u, 8192u, 65536u, 513u}) {
        TqHandle* h = tq_fopen(disk.fs(), day18(testing::kNightName).c_str(), "rb");
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(tq_ftell(disk.fs(), h), kNightIndex);
        EXPECT_EQ(disk.length(h), kNightLength);
        EXPECT_EQ(tq_ftell(disk.fs(), h), kNightIndex) << "the length leaves the position";
        // read_all reads from the open position to the end. Positions count from the start of the
        // index part, so the bytes expected are those of the recording between offsets 1024 and
        // 75776.
        EXPECT_EQ(disk.read_all(h, chunk), recording_bytes(testing::kNightCluster, kNightIndex, kNightLength))
            << chunk;
        EXPECT_EQ(tq_fclose(disk.fs(), h), 0);
    }
}

TEST(TqFile, SeekToZeroReachesTheIndexPart)
{
    ListingDisk disk;
    TqHandle* h = tq_fopen(disk.fs(), day18(testing::kMorningName).c_str(), "rb");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(tq_ftell(disk.fs(), h), kMorningIndex) << "index length from the TQII header";
    // Origin 0 is the start of the file. Seeking there moves back before the payload into the
    // index part, whose first sector begins with "TQII".
    ASSERT_EQ(tq_fseek(disk.fs(), h, 0, 0), 0);
    char magic[4];
    ASSERT_EQ(tq_fread(disk.fs(), magic, 4, 1, h), 1u);
    EXPECT_EQ(std::string(magic, 4), "TQII");
    tq_fclose(disk.fs(), h);
}

TEST(TqFile, IdxNameReadsTheIndexPartOnly)
{
    ListingDisk disk;
    // The ".idx" form of the name opens only the index part: position 0 and length 1024. Only its
    // second sector is compared with the recording bytes; the first is checked only for the magic.
    TqHandle* h = tq_fopen(disk.fs(), with_extension(day18(testing::kNightName), ".idx").c_str(), "rb");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(tq_ftell(disk.fs(), h), 0u);
    EXPECT_EQ(disk.length(h), kNightIndex);
    std::vector<std::uint8_t> index = disk.read_all(h, 700);
    ASSERT_EQ(index.size(), kNightIndex);
    EXPECT_EQ(std::string(index.begin(), index.begin() + 4), "TQII");
    EXPECT_EQ(std::vector<std::uint8_t>(index.begin() + 512, index.end()),
              recording_bytes(testing::kNightCluster, 512, kNightIndex));
    tq_fclose(disk.fs(), h);
}

TEST(TqFile, ShortReadsCountWholeItemsAndSeeksStayInsideTheFile)
{
    ListingDisk disk;
    TqHandle* h = tq_fopen(disk.fs(), day18(testing::kNightName).c_str(), "rb");
    ASSERT_NE(h, nullptr);
    std::uint8_t bytes[64];
    // Origin 2 is the end of the file, so 12 bytes remain. Three items of 5 bytes return 2 whole
    // items, yet the next 1-byte read gets nothing, so the short read moved the position to the
    // end. An item size of 0 returns 0.
    ASSERT_EQ(tq_fseek(disk.fs(), h, -12, 2), 0);
    EXPECT_EQ(tq_fread(disk.fs(), bytes, 5, 3, h), 2u) << "12 bytes are 2 whole items of 5";
    EXPECT_EQ(tq_fread(disk.fs(), bytes, 1, 1, h), 0u);
    EXPECT_EQ(tq_fread(disk.fs(), bytes, 0, 9, h), 0u);

    // After a seek to 100, two seeks fail with -1: one past the end, and one with origin 3.
    // Neither failure moves the position. Origin 1 then adds 5000 from the current spot, giving
    // offset 5100.
    ASSERT_EQ(tq_fseek(disk.fs(), h, 100, 0), 0);
    EXPECT_EQ(tq_fseek(disk.fs(), h, 1, 2), -1) << "beyond the end";
    EXPECT_EQ(tq_fseek(disk.fs(), h, 0, 3), -1) << "no such origin";
    EXPECT_EQ(tq_ftell(disk.fs(), h), 100u);
    ASSERT_EQ(tq_fseek(disk.fs(), h, 5000, 1), 0);
    ASSERT_EQ(tq_fread(disk.fs(), bytes, 1, 64, h), 64u);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes, bytes + 64),
              recording_bytes(testing::kNightCluster, 5100, 5164));
    tq_fclose(disk.fs(), h);
}

TEST(TqFile, PathsOfBothFormsOpenTheirRecordingAndBadOnesFail)
{
    struct Case
    {
        std::string path;
        std::uint32_t position; // after the open; 0xFFFFFFFF: the open fails
    };
    // The first five rows open by the listing name, by a listing name with other times, and by the
    // bracketed form; the last of these reaches the night recording in the day-17 directory. The
    // failing rows use a path without the partition component, a name missing its end time, a
    // partition that doesn't exist, a day with no recording, a name that has neither form, and
    // short or empty strings.
    const Case cases[] = {
        {day18(testing::kMorningName), kMorningIndex},
        {day18("xxx_ch0_2013.05.18.08.00.00_2013.05.18.08.02.00_M_FF.tqv"), kMorningIndex},
        {"/mnt/idea0/2013-05-18/001/08.00.00-08.02.00[M][@0][0].tqv", kMorningIndex},
        {"/mnt/idea0/2013-05-18/001/01.00.00-01.00.00[R][@4a7][0].tqv", kMorningIndex},
        {"/mnt/idea0/2013-05-17/001/23.58.00-00.01.00[R][@0][0].tqv", kNightIndex},
        {"/mnt/2013-05-18/001/xxx_ch1_2013.05.18.08.00.00_2013.05.18.08.02.00_M_FF.tqv", 0xFFFFFFFF},
        {day18("xxx_ch1_2013.05.18.08.00.00_M_FF.tqv"), 0xFFFFFFFF},
        {"/mnt/ideb0/2013-05-18/001/08.00.00-08.02.00[M][@0][0].tqv", 0xFFFFFFFF},
        {"/mnt/idea0/2013-05-21/001/08.00.00-08.02.00[M][@0][0].tqv", 0xFFFFFFFF},
        {"/mnt/idea0/2013-05-18/001/recording", 0xFFFFFFFF},
        {".tqv", 0xFFFFFFFF},
        {"ch1_ide", 0xFFFFFFFF},
        {"", 0xFFFFFFFF},
    };
    ListingDisk disk;
    for (const Case& c : cases) {
        TqHandle* h = tq_fopen(disk.fs(), c.path.c_str(), "rb");
        // When the open fails, tq_fclose is also given the null handle.
        EXPECT_EQ(h == nullptr ? 0xFFFFFFFF : tq_ftell(disk.fs(), h), c.position) << c.path;
        tq_fclose(disk.fs(), h);
    }
}

TEST(TqFile, OnlyModeRbReads)
{
    ListingDisk disk;
    // Any mode other than exactly "rb" still opens a handle, but at position 0, and on a new
    // recording rather than the listed one.
    for (const char* mode : {"r", "rb+", "wb"}) {
        TqHandle* h = tq_fopen(disk.fs(), day18(testing::kNightName).c_str(), mode);
        ASSERT_NE(h, nullptr) << mode;
        EXPECT_EQ(tq_ftell(disk.fs(), h), 0u) << mode << ": a new recording, not the listed one";
        EXPECT_EQ(tq_fclose(disk.fs(), h), 0);
    }
}

TEST(TqFile, TheTableHolds256HandlesAndAClosedOneIsTakenAgain)
{
    ListingDisk disk;
    std::vector<TqHandle*> open;
    // Each open takes one entry of a fixed table. The 257th open returns null and leaves the trace
    // "none available handle". Closing entry 77 frees it, and the next open returns that same
    // pointer.
    for (int i = 0; i < 256; ++i) {
        open.push_back(tq_fopen(disk.fs(), "/mnt/idea0/DVRWorkDirectory", "rb"));
        ASSERT_NE(open.back(), nullptr) << i;
    }
    EXPECT_EQ(tq_fopen(disk.fs(), "/mnt/idea0/DVRWorkDirectory", "rb"), nullptr);
    EXPECT_TRUE(disk.harness().traced("none available handle"));
    EXPECT_EQ(tq_fclose(disk.fs(), open[77]), 0);
    EXPECT_EQ(tq_fopen(disk.fs(), "/mnt/idea0/DVRWorkDirectory", "rb"), open[77]);
    for (TqHandle* h : open)
        tq_fclose(disk.fs(), h);
}

// depth is the current nesting of the hooks, deepest is its highest value, and calls counts lock
// calls, so each step can be checked for balance and for its count.
struct LockCount
{
    int depth = 0;
    int deepest = 0;
    int calls = 0;
};

TEST(TqFile, EveryCallLeavesTheLockAsItFoundItAndTheLockIsTakenAgainInside)
{
    ListingDisk disk;
    LockCount count;
    FsHooks hooks{};
    hooks.context = &count;
    // The lambdas capture nothing, so they convert to plain function pointers. The counter reaches
    // them through hooks.context.
    hooks.lock = [](void* c) {
        auto& n = *static_cast<LockCount*>(c);
        n.deepest = std::max(n.deepest, ++n.depth);
        ++n.calls;
    };
    hooks.unlock = [](void* c) { --static_cast<LockCount*>(c)->depth; };
    disk.fs().hooks = hooks;

    TqHandle* h = tq_fopen(disk.fs(), day18(testing::kNightName).c_str(), "rb");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(count.depth, 0);
    // A deepest value of 2 means the lock is taken while already held inside one call. The hook
    // pair must therefore let the same caller take the lock again.
    EXPECT_GE(count.deepest, 2) << "the block pool locks inside the open";
    std::uint8_t bytes[9000];
    const std::vector<std::function<void()>> steps = {
        [&] { tq_fread(disk.fs(), bytes, 1, sizeof bytes, h); },
        [&] { tq_fseek(disk.fs(), h, 3, 0); },
        [&] { tq_fseek(disk.fs(), h, 1 << 30, 0); },
        [&] { tq_ftell(disk.fs(), h); },
        [&] { tq_fwrite(disk.fs(), bytes, 1, 10, h); },
        [&] { tq_fopen(disk.fs(), "/nothing", "rb"); },
        [&] { tq_fclose(disk.fs(), h); },
    };
    // Each step must leave depth at 0 and make at most two lock calls. The steps include a seek
    // far past the end, a write on a read handle, and an open of a missing path, so failure paths
    // release the lock too.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const int calls = count.calls;
        steps[i]();
        EXPECT_EQ(count.depth, 0) << i;
        EXPECT_LE(count.calls - calls, 2) << i;
    }
}

TEST(TqFile, AHandleOfAnEarlierInitialisationAnswersAsAClosedOne)
{
    ListingDisk disk;
    TqHandle* stale = tq_fopen(disk.fs(), day18(testing::kNightName).c_str(), "rb");
    ASSERT_NE(stale, nullptr);
    // Initialising again makes the earlier handle stale. Its entry stays held until it is closed,
    // so the fresh open gets another entry.
    disk.harness().init();
    TqHandle* fresh = tq_fopen(disk.fs(), day18(testing::kNightName).c_str(), "rb");
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, stale) << "the stale entry is still held";

    std::uint8_t byte;
    // The stale handle answers like a closed one: reading gives 0 items, seeking gives -1 and
    // telling gives 0xFFFFFFFF. Closing it returns 0 both times.
    EXPECT_EQ(tq_fread(disk.fs(), &byte, 1, 1, stale), 0u);
    EXPECT_EQ(tq_fseek(disk.fs(), stale, 0, 0), -1);
    EXPECT_EQ(tq_ftell(disk.fs(), stale), 0xFFFFFFFFu);
    EXPECT_EQ(tq_fclose(disk.fs(), stale), 0);
    EXPECT_EQ(tq_fclose(disk.fs(), stale), 0) << "a second close frees nothing twice";

    EXPECT_EQ(tq_fread(disk.fs(), &byte, 1, 1, fresh), 1u) << "the other owner's handle lives on";
    EXPECT_EQ(tq_fclose(disk.fs(), fresh), 0);
    std::vector<TqHandle*> all;
    for (int i = 0; i < 256; ++i)
        all.push_back(tq_fopen(disk.fs(), "/mnt/idea0/DVRWorkDirectory", "rb"));
    // After the fresh handle closes, 256 opens succeed again, which shows that both entries went
    // back to the table.
    EXPECT_NE(all.back(), nullptr) << "both entries came back";
    for (TqHandle* h : all)
        tq_fclose(disk.fs(), h);
}

TEST(TqFile, PointersThatAreNoEntryAreRefused)
{
    ListingDisk disk;
    TqHandle* h = tq_fopen(disk.fs(), day18(testing::kNightName).c_str(), "rb");
    ASSERT_NE(h, nullptr);
    // A pointer 8 bytes into a valid entry is not the start of any entry. Reading through it gives
    // 0 and closing it returns 0, but tq_check_handle answers 11, and the real handle h still
    // reads.
    auto* inside = reinterpret_cast<TqHandle*>(reinterpret_cast<char*>(h) + 8);
    std::uint8_t byte;
    EXPECT_EQ(tq_fread(disk.fs(), &byte, 1, 1, inside), 0u);
    EXPECT_EQ(tq_ftell(disk.fs(), nullptr), 0xFFFFFFFFu);
    EXPECT_EQ(tq_fclose(disk.fs(), inside), 0);
    EXPECT_EQ(tq_check_handle(disk.fs(), inside), 11);
    EXPECT_EQ(tq_fread(disk.fs(), &byte, 1, 1, h), 1u);
    tq_fclose(disk.fs(), h);
}

} // namespace
} // namespace riri

namespace riri {
namespace {

TEST(TqFile, AWrittenRecordingStartsAfterItsReservedIndexPartAndReadsBack)
{
    ListingDisk disk;
    // The host clock is 10:00:00 for the first write and 10:00:05 for the second. That second
    // clock value becomes the end time in the listing name below.
    disk.harness().host().now = mkdisk::packed(2013, 5, 21, 10, 0, 0);
    const char* path = "/mnt/idea0/2013-05-21/001/10.00.00-10.00.00[R][@0][0].tqv";
    TqHandle* w = tq_fopen(disk.fs(), path, "wb");
    ASSERT_NE(w, nullptr);
    std::vector<std::uint8_t> data(10000);
    // A byte pattern of i*7+3, so data that is shifted or repeated would fail the comparison.
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i * 7 + 3);
    EXPECT_EQ(tq_fwrite(disk.fs(), data.data(), 100, 50, w), 50u);
    disk.harness().host().now = mkdisk::packed(2013, 5, 21, 10, 0, 5);
    EXPECT_EQ(tq_fwrite(disk.fs(), data.data() + 5000, 100, 50, w), 50u);
    // Two writes of 50 items of 100 bytes give 10000 bytes, placed after a reserved index part of
    // 0x40000 bytes (262144). The position is therefore 262144 + 10000.
    EXPECT_EQ(tq_ftell(disk.fs(), w), 0x40000u + 10000);
    EXPECT_EQ(tq_fclose(disk.fs(), w), 0);

    // Its clusters all began in one second; the listing name finds its first.
    TqFindData listed{};
    TqHandle* day = tq_findfirst(disk.fs(), "/mnt/idea0/2013-05-21/001/*", &listed);
    ASSERT_NE(day, nullptr);
    // The name carries channel 1 from directory 001, the start 10:00:00 and the end 10:00:05.
    EXPECT_EQ(std::string(listed.name), "xxx_ch1_2013.05.21.10.00.00_2013.05.21.10.00.05_R_FF.tqv");
    tq_findclose(disk.fs(), day);
    TqHandle* r =
        tq_fopen(disk.fs(), (std::string("/mnt/idea0/2013-05-21/001/") + listed.name).c_str(), "rb");
    ASSERT_NE(r, nullptr);
    EXPECT_GE(disk.length(r), 0x40000u + 10000);
    // The read-back skips the reserved part by seeking to 0x40000. The length is only checked as
    // at least the written size.
    ASSERT_EQ(tq_fseek(disk.fs(), r, 0x40000, 0), 0);
    std::vector<std::uint8_t> back(data.size());
    ASSERT_EQ(tq_fread(disk.fs(), back.data(), 1, 10000, r), 10000u);
    EXPECT_EQ(back, data);
    tq_fclose(disk.fs(), r);
}

} // namespace
} // namespace riri
