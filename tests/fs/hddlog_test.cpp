/*
 * Drives hddlog_append on the standard disk, whose log area starts 36864 sectors past data_off.
 * The area begins with a header sector and its copy, which hold the current byte offset, the
 * overwrite count and the next record index, with a check flag at byte 508; text follows from byte
 * 1024. The fixture writes headers straight to disk and calls buffer_init so they are reread, and
 * it fixes the host clock so each record is known in advance. Cases cover the first record, a
 * record ending at the area's end, wrapping, refusals, and read and write failures.
 */
#include "fs/buffer_cache.h"
#include "fs/driver_table.h"
#include "fs/hddlog.h"
#include "tests/fs/fs_harness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace riri {
namespace {

using testing::FsHarness;
using testing::TempImage;

constexpr std::uint64_t kStart = 2048;
// 2048 + 12800 + 36864 = 51712 is the absolute header sector; relative to the partition it is
// 49664, the offset that the check-flag trace reports.
constexpr std::uint64_t kLogArea = kStart + 12800 + 36864; // data_off + 36864
// 20480 sectors of 512 bytes, or 10485760 bytes; the header's current offset may reach this but
// not pass it.
constexpr std::uint64_t kLogAreaBytes = 20480ull * 512;
// A failure that is not an I/O error (those retire the whole driver).
constexpr int kReadFailure = -1;

std::uint32_t u32_at(const std::vector<std::uint8_t>& s, std::size_t at)
{
    std::uint32_t v;
    std::memcpy(&v, &s[at], 4);
    return v;
}

class HddLogTest : public ::testing::Test
{
  public:
    HddLogTest() : image(testing::standard_disk(kStart)), h(image.path())
    {
        h.init();
        // 2011-03-05 08:04:09
        h.host().now = 11u << 26 | 3u << 22 | 5u << 17 | 8u << 12 | 4u << 6 | 9u;
        set_header(1024, 0, 0);
    }

    // Both header copies, as a reader of the disk would leave them; the cache forgets.
    void set_header(std::uint32_t current, std::uint32_t overwrites, std::uint32_t next)
    {
        std::vector<std::uint8_t> s(512, 0);
        std::memcpy(&s[0], &current, 4);
        std::memcpy(&s[4], &overwrites, 4);
        std::memcpy(&s[8], &next, 4);
        const std::uint32_t check = 0x55aa55aa;
        std::memcpy(&s[508], &check, 4);
        h.poke(kLogArea, s);
        h.poke(kLogArea + 1, s);
        buffer_init(h.fs());
        // Clearing the calls leaves writes() with only what the following append does.
        h.disk().clear_calls();
    }

    // Reads len bytes from byte offset byte of the area, across sectors; from byte 1524 it takes
    // 12 bytes of sector 2, then moves to sector 3.
    std::string text_at(std::uint64_t byte, std::size_t len)
    {
        std::string out;
        while (out.size() < len) {
            const std::vector<std::uint8_t> s = h.peek(kLogArea + (byte + out.size()) / 512);
            const std::size_t within = (byte + out.size()) % 512;
            const std::size_t part = std::min(len - out.size(), 512 - within);
            out.append(reinterpret_cast<const char*>(&s[within]), part);
        }
        return out;
    }

    TempImage image;
    FsHarness h;
};

// 45 bytes: the record that the fixture's clock and a fresh header give for hello 7.
const std::string kRecord = "[HDDLOG][0][11-3-5 8:4:9][Info][0-0] hello 7\n";

TEST_F(HddLogTest, FirstRecordOfAFreshLog)
{
    hddlog_append(h.fs(), h.driver(), kHddLogInfo, "hello %d", 7);
    EXPECT_EQ(text_at(1024, kRecord.size()), kRecord);
    const auto header = h.peek(kLogArea);
    // The current offset moves past the 45-byte record to 1069 and the next index goes from 0 to
    // 1; the copy sector must match.
    EXPECT_EQ(u32_at(header, 0), 1024 + kRecord.size());
    EXPECT_EQ(u32_at(header, 4), 0u);
    EXPECT_EQ(u32_at(header, 8), 1u);
    EXPECT_EQ(u32_at(header, 508), 0x55aa55aau);
    EXPECT_EQ(h.peek(kLogArea + 1), header);
    EXPECT_TRUE(h.traced(kRecord));
}

TEST_F(HddLogTest, RecordThatEndsExactlyAtTheAreaEnd)
{
    const std::uint32_t at = static_cast<std::uint32_t>(kLogAreaBytes - kRecord.size());
    set_header(at, 0, 0);
    hddlog_append(h.fs(), h.driver(), kHddLogInfo, "hello %d", 7);
    EXPECT_EQ(text_at(at, kRecord.size()), kRecord);
    EXPECT_EQ(u32_at(h.peek(kLogArea), 0), kLogAreaBytes);
    EXPECT_EQ(u32_at(h.peek(kLogArea), 4), 0u);
}

TEST_F(HddLogTest, OneByteOverWrapsAndFillsTheTailWithSpaces)
{
    // One byte later, the 45-byte record overruns the area by one byte. The 44 bytes left are
    // filled with spaces, writing restarts at 1024, and overwrites goes from 4 to 5.
    const std::uint32_t at = static_cast<std::uint32_t>(kLogAreaBytes - kRecord.size() + 1);
    set_header(at, 4, 0);
    hddlog_append(h.fs(), h.driver(), kHddLogInfo, "hello %d", 7);
    EXPECT_EQ(text_at(at, kRecord.size() - 1), std::string(kRecord.size() - 1, ' '));
    EXPECT_EQ(text_at(1024, kRecord.size()), kRecord);
    const auto header = h.peek(kLogArea);
    EXPECT_EQ(u32_at(header, 0), 1024 + kRecord.size());
    EXPECT_EQ(u32_at(header, 4), 5u);
    EXPECT_TRUE(h.traced("pddlog overwrites[4]++"));
}

TEST_F(HddLogTest, RecordIndexAndKindFollowTheHeader)
{
    set_header(1024, 0, 41);
    hddlog_append(h.fs(), h.driver(), kHddLogError, "x");
    const std::string record = "[HDDLOG][41][11-3-5 8:4:9][Error][0-0] x\n";
    EXPECT_EQ(text_at(1024, record.size()), record);
    EXPECT_EQ(u32_at(h.peek(kLogArea), 8), 42u);
}

TEST_F(HddLogTest, NothingIsWrittenWhereTheLogCannotTakeIt)
{
    struct Case
    {
        const char* what;
        std::function<void(HddLogTest&)> arrange;
    } cases[] = {
        {"offset 0", [](HddLogTest& t) { t.h.driver().pdp.hddlog_off = 0; }},
        {"failed log", [](HddLogTest& t) { t.h.driver().pdp.hddlog_state = kHddLogFailed; }},
        {"no clusters", [](HddLogTest& t) { t.h.driver().pdp.total_clus = 0; }},
        {"current offset inside the header", [](HddLogTest& t) { t.set_header(12, 0, 0); }},
        {"current offset past the area",
         [](HddLogTest& t) { t.set_header(static_cast<std::uint32_t>(kLogAreaBytes) + 1, 0, 0); }},
        {"message too long", [](HddLogTest&) {}},
    };
    for (const Case& c : cases) {
        // Each case first restores a usable log and clears the call log through set_header, then
        // breaks one condition; only the 1793-byte message case changes the text.
        set_header(1024, 0, 0);
        h.driver().pdp.hddlog_off = static_cast<std::uint32_t>(kLogArea - kStart);
        h.driver().pdp.hddlog_state = kHddLogUsable;
        h.driver().pdp.total_clus = 59175;
        c.arrange(*this);
        const std::string text(std::string(c.what) == "message too long" ? 1793 : 5, 'm');
        hddlog_append(h.fs(), h.driver(), kHddLogInfo, "%s", text.c_str());
        EXPECT_TRUE(h.disk().writes().empty()) << c.what;
    }
}

TEST_F(HddLogTest, WrongCheckFlagIsReportedAndLeftAlone)
{
    // The header claims offset 1024 but has no check flag at byte 508, so the append traces the
    // offset 49664 and writes nothing.
    std::vector<std::uint8_t> s(512, 0);
    s[0] = 0x00;
    s[1] = 0x04; // 1024
    h.poke(kLogArea, s);
    h.poke(kLogArea + 1, s);
    buffer_init(h.fs());
    h.disk().clear_calls();
    hddlog_append(h.fs(), h.driver(), kHddLogInfo, "x");
    EXPECT_TRUE(h.disk().writes().empty());
    EXPECT_TRUE(h.traced("hddlog_append check flag error, dev 0, part 0, hdd_log_offset 49664"));
}

TEST_F(HddLogTest, UnreadableHeaderPairMarksTheLog)
{
    // Neither header copy can be read, so the log leaves the usable state, hddlog_changed is set
    // and nothing is written.
    h.disk().fail_read(0, kLogArea);
    h.disk().fail_read(0, kLogArea + 1);
    hddlog_append(h.fs(), h.driver(), kHddLogInfo, "x");
    EXPECT_NE(h.driver().pdp.hddlog_state, kHddLogUsable);
    EXPECT_EQ(h.driver().pdp.hddlog_changed, 1);
    EXPECT_TRUE(h.disk().writes().empty());
}

TEST_F(HddLogTest, UnreadableTextSectorHealsWithQuestionMarks)
{
    // Sector 2, where the record starts, fails to read; the append rebuilds it, keeping the
    // 45-byte record and filling the other 467 bytes with question marks.
    h.disk().fail_read(0, kLogArea + 2, kReadFailure, 1);
    hddlog_append(h.fs(), h.driver(), kHddLogInfo, "hello %d", 7);
    const std::string sector = text_at(1024, 512);
    EXPECT_EQ(sector.substr(0, kRecord.size()), kRecord);
    EXPECT_EQ(sector.substr(kRecord.size()), std::string(512 - kRecord.size(), '?'));
}

TEST_F(HddLogTest, TextSectorThatCannotBeHealedCutsTheRecord)
{
    // At 1524 the 45-byte record has 12 bytes in sector 2 and 33 in sector 3; with sector 3
    // neither readable nor writable, only the part in sector 2 counts, so the offset stops at
    // 1536.
    set_header(1024 + 500, 0, 0); // the record crosses into sector 3 of the area
    h.disk().fail_read(0, kLogArea + 3, kReadFailure);
    h.disk().fail_write(0, kLogArea + 3, kReadFailure);
    hddlog_append(h.fs(), h.driver(), kHddLogInfo, "hello %d", 7);
    EXPECT_TRUE(h.traced("ASSERT: hddlog,"));
    EXPECT_EQ(u32_at(h.peek(kLogArea), 0), 1024u + 512u);  // what reached the disk
    EXPECT_EQ(h.driver().pdp.hddlog_state, kHddLogFailed); // the failed write lies inside the log
}

} // namespace
} // namespace riri
