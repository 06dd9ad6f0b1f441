// The device-log query over log bytes laid out from the format's table. The
// expected lines are the recorder's texts, written here in UTF-8 and turned
// into code page 936 by iconv, so the library's byte table is checked
// against an independent encoder.
#include "fs/le_bytes.h"
#include "engine/storage/log_query.h"
#include "engine/storage/tq_storage_disk.h"
#include "tests/fs/fs_harness.h"
#include "tests/engine/storage/fake_storage_disk.h"
#include "tests/engine/storage/log_bytes.h"
#include "tools/mkdisk/fixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iconv.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace storage {
namespace {

using storage::testing::FakeStorageDisk;
using storage::testing::InstalledVehicleDisk;
using storage::testing::Packed;
using storage::testing::Text;
using storage::testing::Words;
using Item = storage::testing::LogEntry;

std::vector<std::uint8_t> LogBytes(const std::vector<Item>& items, std::uint16_t a, std::uint16_t b)
{
    return storage::testing::DeviceLogBytes(items, a, b);
}

// A buffer of twice the input plus one is enough: a character takes at most 2 bytes in GBK and at
// least 1 in UTF-8. A failed conversion records a failure naming the text, and the result is cut
// to the bytes written.
std::string Gbk(const std::string& utf8)
{
    iconv_t cd = iconv_open("GBK", "UTF-8");
    std::string in = utf8;
    std::string out(in.size() * 2 + 1, '\0');
    char* src = in.data();
    char* dst = out.data();
    std::size_t src_left = in.size(), dst_left = out.size();
    const std::size_t converted = iconv(cd, &src, &src_left, &dst, &dst_left);
    iconv_close(cd);
    EXPECT_NE(converted, std::size_t(-1)) << utf8;
    out.resize(out.size() - dst_left);
    return out;
}

class LogQueryTest : public ::testing::Test
{
  protected:
    // Puts log on the fake disk as the device log, queries 5 March 2011 through end_day, and
    // collects the lines as C strings from the buffers. max_lines is capped at the 16 buffers that
    // exist. count starts at 77, and lines are read only on success.
    std::uint32_t Run(const std::vector<std::uint8_t>& log, std::vector<std::string>* lines,
                      std::uint32_t max_lines = UINT32_MAX, int end_day = 5)
    {
        disk.files[kDeviceLogPath] = log;
        std::vector<std::array<std::uint8_t, kLogLineCapacity>> buffers(16);
        std::vector<std::uint8_t*> pointers;
        for (auto& b : buffers)
            pointers.push_back(b.data());
        CLogQuery query;
        query.SetDateRange(2011, 3, 5, 2011, 3, end_day);
        std::uint32_t count = 77;
        const std::uint32_t result =
            query.Query(pointers.data(), std::min<std::uint32_t>(max_lines, 16), &count);
        for (std::uint32_t i = 0; result == 1 && i < count; ++i)
            lines->push_back(reinterpret_cast<const char*>(buffers[i].data()));
        return result;
    }

    FakeStorageDisk disk;
    // CLogQuery takes no disk and reaches the fake through installed for the fixture's lifetime.
    // installed holds a reference, so it is declared after disk.
    InstalledVehicleDisk installed{disk};
};

struct LineCase
{
    Item item;
    const char* line; // UTF-8
};

TEST_F(LogQueryTest, EveryMessageOfTheTableByteForByte)
{
    // Each item runs alone with counters 1 and 0, at the default time 2011-03-05 08:09:10, so
    // every line starts with that stamp and three spaces. For types 256 and 257 the argument picks
    // the name, with _ where there is none. Types 513 and 514 print the first extra word in
    // lowercase hex. Types 1792-1794 take a time from the first extra word; from the second they
    // take the channel in the low byte and the type in the next, so 0x0203 is channel 3, type 2.
    // Type 769 gives only the stamp, and unknown types print their number.
    const LineCase cases[] = {
        {{0, 0x3C, {}}, "2011-03-05 08:09:10   系统启动! 标志<0x3c>"},
        {{1, 0, Words(Packed(2011, 3, 4, 23, 0, 1), 0)},
         "2011-03-05 08:09:10   系统关机! 2011-03-04 23:00:01 "},
        {{256, 10, {}}, "2011-03-05 08:09:10   保存监视轮巡系统配置!"},
        {{256, 4, {}}, "2011-03-05 08:09:10   保存_系统配置!"},
        {{256, 235, {}}, "2011-03-05 08:09:10   保存网络设置系统配置!"},
        {{256, 202, {}}, "2011-03-05 08:09:10   保存GUI配置系统配置!"},
        {{257, 11, {}}, "2011-03-05 08:09:10   读取普通录像时间段默认配置!"},
        {{257, 200, {}}, "2011-03-05 08:09:10   读取_默认配置!"},
        {{512, 0, {}}, "2011-03-05 08:09:10   文件系统错误!"},
        {{513, 1, Words(0xBEEF, 0)}, "2011-03-05 08:09:10   写硬盘<1> 错误 [beef]!"},
        {{514, 2, Words(0x10, 0)}, "2011-03-05 08:09:10   读硬盘<2> 错误 [10]!"},
        {{515, 3, {}}, "2011-03-05 08:09:10   修改硬盘<3>读写属性"},
        {{516, 0, {}}, "2011-03-05 08:09:10   格式化硬盘<0>"},
        {{517, 0, {}}, "2011-03-05 08:09:10   硬盘空间不足!"},
        {{768, 0, {}}, "2011-03-05 08:09:10   外部报警! "},
        {{769, 5, {}}, "2011-03-05 08:09:10   "},
        {{770, 4, {}}, "2011-03-05 08:09:10   外部报警 4 结束! "},
        {{771, 6, {}}, "2011-03-05 08:09:10   视频丢失:6"},
        {{772, 7, {}}, "2011-03-05 08:09:10   视频信号恢复:7"},
        {{773, 8, {}}, "2011-03-05 08:09:10   动态检测：8"},
        {{774, 9, {}}, "2011-03-05 08:09:10   动检结束：9"},
        {{780, 0, {}}, "2011-03-05 08:09:10   温度过高!"},
        {{781, 0, {}}, "2011-03-05 08:09:10   电压过低!"},
        {{782, 0, {}}, "2011-03-05 08:09:10   电池电量过低!"},
        {{783, 0, {}}, "2011-03-05 08:09:10   ACC断电!"},
        {{784, 0, {}}, "2011-03-05 08:09:10   ACC恢复!"},
        {{1280, 1, Text("admin")}, "2011-03-05 08:09:10   <admin>用户登录!"},
        {{1280, 0, Text("admin")}, "2011-03-05 08:09:10   <admin>用户退出!"},
        {{1281, 0, Text("eightchr")}, "2011-03-05 08:09:10   <eightchr>用户退出!"},
        {{1282, 0, Text("u")}, "2011-03-05 08:09:10   添加用户 <u>"},
        {{1283, 0, Text("u")}, "2011-03-05 08:09:10   删除用户 <u>"},
        {{1284, 0, Text("u")}, "2011-03-05 08:09:10   修改用户 <u>"},
        {{1285, 0, Text("g")}, "2011-03-05 08:09:10   添加组 <g>"},
        {{1286, 0, Text("g")}, "2011-03-05 08:09:10   删除组 <g>"},
        {{1287, 0, Text("g")}, "2011-03-05 08:09:10   修改组 <g>"},
        {{1536, 0, {}}, "2011-03-05 08:09:10   日志被清除!"},
        {{1792, 0, Words(Packed(2011, 3, 5, 1, 2, 3), 0x0203)},
         "2011-03-05 08:09:10   录像查询 通道3 类型2 2011-03-05 01:02:03 "},
        {{1793, 0, Words(Packed(2011, 3, 5, 1, 2, 3), 0x0104)},
         "2011-03-05 08:09:10   录像下载 通道4 类型1 2011-03-05 01:02:03 "},
        {{1794, 0, Words(Packed(2011, 3, 5, 1, 2, 3), 0x0005)},
         "2011-03-05 08:09:10   录像回放 通道5 类型0 2011-03-05 01:02:03 "},
        {{777, 0, {}}, "2011-03-05 08:09:10   未知日志项, 类型[777] !"},
        {{0xFFFF, 0, {}}, "2011-03-05 08:09:10   未知日志项, 类型[65535] !"},
    };
    for (const LineCase& c : cases) {
        std::vector<std::string> lines;
        ASSERT_EQ(Run(LogBytes({c.item}, 1, 0), &lines), 1u);
        ASSERT_EQ(lines.size(), 1u) << c.line;
        EXPECT_EQ(lines[0], Gbk(c.line)) << c.line;
    }
}

// The range is whole days, 5 to 6 March. 23:59:59 on the 4th and 00:00:00 on the 7th fall outside;
// the first second of the 5th and the last of the 6th stay in.
TEST_F(LogQueryTest, OnlyItemsDatedWithinTheRangeDaysBecomeLines)
{
    Item before{512, 0, {}, Packed(2011, 3, 4, 23, 59, 59)};
    Item first{512, 0, {}, Packed(2011, 3, 5, 0, 0, 0)};
    Item last{517, 0, {}, Packed(2011, 3, 6, 23, 59, 59)};
    Item after{512, 0, {}, Packed(2011, 3, 7, 0, 0, 0)};
    std::vector<std::string> lines;
    ASSERT_EQ(Run(LogBytes({before, first, last, after}, 4, 0), &lines, UINT32_MAX, 6), 1u);
    EXPECT_THAT(lines, ::testing::ElementsAre(Gbk("2011-03-05 00:00:00   文件系统错误!"),
                                              Gbk("2011-03-06 23:59:59   硬盘空间不足!")));
}

TEST_F(LogQueryTest, CountersWithoutItemsGiveNoLines)
{
    const Item item{512, 0, {}};
    // Equal counters, and a second counter above the first, both declare no items although one
    // item follows. The query still succeeds.
    for (auto counters : {std::pair<int, int>{3, 3}, {2, 7}}) {
        std::vector<std::string> lines;
        EXPECT_EQ(
            Run(LogBytes({item}, std::uint16_t(counters.first), std::uint16_t(counters.second)), &lines), 1u);
        EXPECT_TRUE(lines.empty());
    }
}

TEST_F(LogQueryTest, NoMoreLinesThanTheCallerHasBuffersFor)
{
    const Item item{512, 0, {}};
    std::vector<std::string> lines;
    // Four items but a limit of 3, so the query stops at 3 lines.
    ASSERT_EQ(Run(LogBytes({item, item, item, item}, 4, 0), &lines, 3), 1u);
    EXPECT_EQ(lines.size(), 3u);
}

TEST_F(LogQueryTest, MissingOrShortLogFails)
{
    CLogQuery query;
    std::uint32_t count = 9;
    // Nothing is on the fake disk yet, so the query fails with 0.
    EXPECT_EQ(query.Query(nullptr, 0, &count), 0u) << "no log";

    std::vector<std::string> lines;
    // 31 bytes, one short of the 32-byte header.
    EXPECT_EQ(Run(std::vector<std::uint8_t>(31, 0), &lines), 0u) << "short header";
    // The counters declare two items, but only one follows.
    std::vector<std::uint8_t> log = LogBytes({Item{512, 0, {}}}, 2, 0);
    EXPECT_EQ(Run(log, &lines), 0u) << "short item";
    // None of the failures leaves the log open.
    EXPECT_EQ(disk.open_files(), 0);
}

TEST_F(LogQueryTest, DatesOutsideTheCheckedRangeKeepTheDefault)
{
    // Set checks the month, the year range and a day above 0, but not the month's length, so 31
    // February passes. A refused Set keeps the previous date, here day 31.
    CTQDate date;
    EXPECT_FALSE(date.Set(2011, 13, 1));
    EXPECT_FALSE(date.Set(10000, 1, 1));
    EXPECT_TRUE(date.Set(2011, 2, 31));
    EXPECT_FALSE(date.Set(2011, 2, 0));
    EXPECT_EQ(date.day(), 31);

    // An invalid end leaves 1000-01-01: no dated item matches.
    CLogQuery query;
    EXPECT_FALSE(query.SetDateRange(2011, 3, 5, 2011, 3, 32));
    // The item is read from just after the header and carries the default date 2011-03-05.
    // FormatItem gives nullptr because no date matches the range the failed call left.
    LogItem item = LogItem::FromBytes(LogBytes({Item{512, 0, {}}}, 1, 0).data() + kLogHeaderSize);
    EXPECT_EQ(query.FormatItem(item), nullptr);
}

TEST(LogQueryImageTest, TheDeviceLogAreaOfAnImageGivesTheLinesOfTheRange)
{
    // Puts three items in partition 0's device-log area of a built image, mounts it through the
    // harness, and lets the query read it via TqStorageDisk. This uses the real file system rather
    // than the fake.
    mkdisk::DiskSpec layout = riri::testing::standard_disk(mkdisk::kFixtureStart);
    layout.partitions[0].device_log = LogBytes({Item{0, 0x11, {}, Packed(2013, 5, 16, 23, 0, 0)},
                                              Item{1280, 1, Text("admin"), Packed(2013, 5, 17, 9, 30, 0)},
                                              Item{783, 0, {}, Packed(2013, 5, 18, 6, 0, 0)}},
                                             3, 0);
    riri::testing::TempImage image(layout);
    riri::testing::FsHarness harness(image.path());
    harness.host().keep_traces = false;
    ASSERT_EQ(harness.init(), 0);
    storage::TqStorageDisk disk(&harness.fs());
    InstalledVehicleDisk installed(disk);

    std::array<std::uint8_t, kLogLineCapacity> buffers[3];
    std::uint8_t* lines[3] = {buffers[0].data(), buffers[1].data(), buffers[2].data()};
    CLogQuery query;
    // The range 17 to 18 May drops the item of 16 May, and the other two come in log order.
    query.SetDateRange(2013, 5, 17, 2013, 5, 18);
    std::uint32_t count = 0;
    ASSERT_EQ(query.Query(lines, 3, &count), 1u);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(lines[0])), Gbk("2013-05-17 09:30:00   <admin>用户登录!"));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(lines[1])), Gbk("2013-05-18 06:00:00   ACC断电!"));
}

} // namespace
} // namespace storage
