// The device log's header checks and the splitting of its entry texts, over
// log bytes laid out from the format's table.
#include "diskaccess/device_log.h"

#include "diskaccess/calendar_day.h"

#include "tests/diskaccess/support/recorder_disk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace dornick {
namespace {

// Byte offset of the device log inside the bytes LogBytes returns; the tests patch header fields
// relative to it: the magic near +10, the entry count at +68 and 12-byte index entries from +76.
constexpr std::uint64_t kLogStart = 4194304;

// Log bytes in memory, read as the file system serves them.
class MemoryLog : public LogSource
{
  public:
    // Seek always succeeds, even past the end; a Read from there then returns 0.
    explicit MemoryLog(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    bool Seek(std::uint64_t offset) override
    {
        position_ = offset;
        return true;
    }
    // Copies as much as is left. For example, with 10 bytes and the position at 8, a request for 4
    // returns 2 and moves the position to 10.
    std::uint32_t Read(void* buffer, std::uint32_t bytes) override
    {
        if (position_ >= bytes_.size())
            return 0;
        const auto n = static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes, bytes_.size() - position_));
        std::memcpy(buffer, bytes_.data() + position_, n);
        position_ += n;
        return n;
    }

  private:
    std::vector<std::uint8_t> bytes_;
    std::uint64_t position_ = 0;
};

// Writes little-endian, lowest byte first: 0x15555556 becomes 56 55 55 15. The caller keeps at + 3
// inside bytes.
void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Lays out a partition's device log through the shared recorder-disk helper, with the given limit
// and entry texts, and returns the partition's log bytes.
std::vector<std::uint8_t> LogBytes(std::uint32_t limit, const std::vector<std::string>& texts)
{
    mkdisk::PartitionSpec partition;
    dornick_test::AddDeviceLog(&partition, limit, texts);
    return partition.device_log;
}

// Frees the items at the end.
struct Items
{
    ~Items()
    {
        for (LogListData* item : list)
            delete item;
    }
    LogList list;
};

TEST(DeviceLog, AnEntryIsSplitIntoItsFourFields)
{
    Items items;
    // The first text ends in "$", so its fourth field is empty; the second text holds six fields.
    MemoryLog log(LogBytes(100, {"2012-05-06 12:30:00Start$Disk$Admin$", "2012-05-06 12:31:00a$b$c$d$e$f"}));
    ASSERT_TRUE(ReadLogEntries(log, &items.list));
    ASSERT_EQ(items.list.size(), 2u);
    const LogListData& first = *items.list[0];
    EXPECT_STREQ(first.logEvent, "Start");
    EXPECT_STREQ(first.logType, "Disk");
    EXPECT_STREQ(first.logUser, "Admin");
    EXPECT_STREQ(first.logDetail, "");
    // The first 19 characters are the date, converted to local time the same way the parser does.
    std::int64_t expected = 0;
    ASSERT_TRUE(LocalTime(2012, 5, 6, 12, 30, 0, &expected));
    EXPECT_EQ(first.logTime, expected);
    EXPECT_STREQ(items.list[1]->logDetail, "d") << "the fifth field and later are dropped";
}

TEST(DeviceLog, AFieldIsCutTo127Characters)
{
    LogListData item{};
    // The fourth field is 200 characters long; only the first 127 are kept.
    const std::string text = "2012-05-06 12:30:00e$t$u$" + std::string(200, 'x');
    ParseLogText(text.data(), text.size(), &item);
    EXPECT_EQ(std::string(item.logDetail), std::string(127, 'x'));
}

TEST(DeviceLog, AnEntryWhoseDateDoesNotReadKeepsTimeZero)
{
    LogListData item{};
    // Month 13 cannot be read, so logTime stays at its zero start, but the fields after the 19
    // date characters are still split.
    const std::string text = "2012-13-06 12:30:00e$t";
    ParseLogText(text.data(), text.size(), &item);
    EXPECT_EQ(item.logTime, 0);
    EXPECT_STREQ(item.logEvent, "e");
}

struct HeaderCase
{
    const char* name;
    std::uint32_t limit;
    std::uint32_t count; // written over the count of the texts
    // What ReadLogEntries is expected to answer.
    bool read;
};

class LogHeader : public ::testing::TestWithParam<HeaderCase>
{
};

TEST_P(LogHeader, TheIndexMustFitItsLimitOf10000Bytes)
{
    const HeaderCase& c = GetParam();
    // The count written at +68 replaces the one the helper wrote. The resize leaves room to read
    // 834 12-byte index entries, so a refusal comes from the header check and not from a short
    // file.
    std::vector<std::uint8_t> bytes = LogBytes(c.limit, {"2012-05-06 12:30:00Start$Disk$Admin$"});
    Put32(bytes, kLogStart + 68, c.count);
    bytes.resize(kLogStart + 76 + 12 * 834, 0); // room for the largest index asked for
    Items items;
    MemoryLog log(bytes);
    EXPECT_EQ(ReadLogEntries(log, &items.list), c.read) << c.name;
}

// 833 × 12 = 9996 fits the limit and 834 × 12 = 10008 does not. 0x15555556 × 12 = 0x100000008
// keeps only 8 in 32 bits, so a check done in 32 bits would pass it. A limit of 10001 is refused
// whatever the count, and a count of zero is refused as well.
INSTANTIATE_TEST_SUITE_P(
    DeviceLog, LogHeader,
    ::testing::Values(HeaderCase{"no entry", 100, 0, false}, HeaderCase{"833 entries: 9996 bytes", 10000, 833, true},
                      HeaderCase{"834 entries: 10008 bytes", 10000, 834, false},
                      HeaderCase{"limit above 10000", 10001, 1, false},
                      HeaderCase{"count x 12 wraps to 8 in 32 bits", 10000, 0x15555556, false}));

TEST(DeviceLog, AWrongMagicIsRefused)
{
    std::vector<std::uint8_t> bytes = LogBytes(100, {"2012-05-06 12:30:00Start$"});
    // Overwrites a byte of the header's magic.
    bytes[kLogStart + 10] = 'X';
    Items items;
    MemoryLog log(bytes);
    EXPECT_FALSE(ReadLogEntries(log, &items.list));
}

TEST(DeviceLog, AnEntryThatCannotBeReadWholeIsLeftOut)
{
    std::vector<std::uint8_t> bytes = LogBytes(100, {"2012-05-06 12:30:00a$", "2012-05-06 12:31:00b$",
                                                     "2012-05-06 12:32:00c$"});
    // The index entries start at +76 and are 12 bytes apart. The first entry gets a huge length at
    // +8 and the second a position far past the end at +4. The read still succeeds and keeps only
    // the third entry.
    Put32(bytes, kLogStart + 76 + 8, 0xFFFFFFFF);             // first: a length that could not be allocated
    Put32(bytes, kLogStart + 76 + 12 + 4, 0xFFFFFF00);        // second: beyond the file
    Items items;
    MemoryLog log(bytes);
    ASSERT_TRUE(ReadLogEntries(log, &items.list));
    ASSERT_EQ(items.list.size(), 1u);
    EXPECT_STREQ(items.list[0]->logEvent, "c");
}

} // namespace
} // namespace dornick
