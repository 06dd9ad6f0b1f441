/*
 * Turns a device log record into one line of text. FromBytes takes a u32 packed time at byte 0, a
 * u16 type at byte 4, an argument at byte 7 and the extra bytes from byte 8. FormatLogLine writes
 * the time text, then the message. FormatMessage builds that message by finding the type in
 * kMessages and filling its format as its Args kind says, or from kUnknownText with the type
 * number when no entry matches.
 */
#include "engine/storage/log_item.h"

#include "fs/le_bytes.h"
#include "fs/packed_time.h"

#include <cstdio>
#include <cstring>

namespace storage {
namespace {

// What a message takes after its format text.
enum class Args {
    // Byte numbers count from the start of the record, so extra begins at byte 8 and byte 12 is
    // extra[4].
    kNone,
    kArgument,        // byte 7
    kTime,            // time text of the u32 at byte 8
    kMappedConfig,    // configuration name chosen by the byte-7 mapping
    kNumberedConfig,  // configuration name number byte 7
    kDiskAndCode,     // byte 7, u32 at byte 8 in hex
    kName,            // user or group name at byte 8
    kLogin,           // name; byte 7 = 0 turns the login into a logout
    kChannelTypeTime, // byte 12, byte 13, time text of the u32 at byte 8
    kNothing,         // the line ends after the time text
};

// The text is a printf format whose conversions must match what FormatMessage passes for its Args
// kind; a mismatch makes the variadic call undefined.
struct Message
{
    // Looked up by a linear search; the first entry of a type wins.
    std::uint16_t type;
    const char* text;
    Args args;
};

// Kept apart because the login entry also switches to it when its argument byte is 0.
const char kLogoutText[] = "<%s>\xd3\xc3\xbb\xa7\xcd\xcb\xb3\xf6!"; // <%s>用户退出!

// Type 769 has an empty text and kNothing, so its line holds only the time text and the separator.
const Message kMessages[] = {
    {0, "\xcf\xb5\xcd\xb3\xc6\xf4\xb6\xaf! \xb1\xea\xd6\xbe<0x%02x>",
     Args::kArgument},                                        // 系统启动! 标志<0x%02x>
    {1, "\xcf\xb5\xcd\xb3\xb9\xd8\xbb\xfa! %s", Args::kTime}, // 系统关机! %s
    {256, "\xb1\xa3\xb4\xe6%s\xcf\xb5\xcd\xb3\xc5\xe4\xd6\xc3!", Args::kMappedConfig}, // 保存%s系统配置!
    {257, "\xb6\xc1\xc8\xa1%s\xc4\xac\xc8\xcf\xc5\xe4\xd6\xc3!", Args::kNumberedConfig}, // 读取%s默认配置!
    {512, "\xce\xc4\xbc\xfe\xcf\xb5\xcd\xb3\xb4\xed\xce\xf3!", Args::kNone},          // 文件系统错误!
    {513, "\xd0\xb4\xd3\xb2\xc5\xcc<%d> \xb4\xed\xce\xf3 [%x]!", Args::kDiskAndCode}, // 写硬盘<%d> 错误 [%x]!
    {514, "\xb6\xc1\xd3\xb2\xc5\xcc<%d> \xb4\xed\xce\xf3 [%x]!", Args::kDiskAndCode}, // 读硬盘<%d> 错误 [%x]!
    {515, "\xd0\xde\xb8\xc4\xd3\xb2\xc5\xcc<%d>\xb6\xc1\xd0\xb4\xca\xf4\xd0\xd4",
     Args::kArgument},                                                       // 修改硬盘<%d>读写属性
    {516, "\xb8\xf1\xca\xbd\xbb\xaf\xd3\xb2\xc5\xcc<%d>", Args::kArgument},  // 格式化硬盘<%d>
    {517, "\xd3\xb2\xc5\xcc\xbf\xd5\xbc\xe4\xb2\xbb\xd7\xe3!", Args::kNone}, // 硬盘空间不足!
    {768, "\xcd\xe2\xb2\xbf\xb1\xa8\xbe\xaf! ", Args::kNone},                // 外部报警!
    {769, "", Args::kNothing},
    {770, "\xcd\xe2\xb2\xbf\xb1\xa8\xbe\xaf %d \xbd\xe1\xca\xf8! ", Args::kArgument}, // 外部报警 %d 结束!
    {771, "\xca\xd3\xc6\xb5\xb6\xaa\xca\xa7:%d", Args::kArgument},                    // 视频丢失:%d
    {772, "\xca\xd3\xc6\xb5\xd0\xc5\xba\xc5\xbb\xd6\xb8\xb4:%d", Args::kArgument},    // 视频信号恢复:%d
    {773, "\xb6\xaf\xcc\xac\xbc\xec\xb2\xe2\xa3\xba%d", Args::kArgument},             // 动态检测：%d
    {774, "\xb6\xaf\xbc\xec\xbd\xe1\xca\xf8\xa3\xba%d", Args::kArgument},             // 动检结束：%d
    {780, "\xce\xc2\xb6\xc8\xb9\xfd\xb8\xdf!", Args::kNone},                          // 温度过高!
    {781, "\xb5\xe7\xd1\xb9\xb9\xfd\xb5\xcd!", Args::kNone},                          // 电压过低!
    {782, "\xb5\xe7\xb3\xd8\xb5\xe7\xc1\xbf\xb9\xfd\xb5\xcd!", Args::kNone},          // 电池电量过低!
    {783, "ACC\xb6\xcf\xb5\xe7!", Args::kNone},                                       // ACC断电!
    {784, "ACC\xbb\xd6\xb8\xb4!", Args::kNone},                                       // ACC恢复!
    {1280, "<%s>\xd3\xc3\xbb\xa7\xb5\xc7\xc2\xbc!", Args::kLogin},                    // <%s>用户登录!
    {1281, kLogoutText, Args::kName},
    {1282, "\xcc\xed\xbc\xd3\xd3\xc3\xbb\xa7 <%s>", Args::kName},     // 添加用户 <%s>
    {1283, "\xc9\xbe\xb3\xfd\xd3\xc3\xbb\xa7 <%s>", Args::kName},     // 删除用户 <%s>
    {1284, "\xd0\xde\xb8\xc4\xd3\xc3\xbb\xa7 <%s>", Args::kName},     // 修改用户 <%s>
    {1285, "\xcc\xed\xbc\xd3\xd7\xe9 <%s>", Args::kName},             // 添加组 <%s>
    {1286, "\xc9\xbe\xb3\xfd\xd7\xe9 <%s>", Args::kName},             // 删除组 <%s>
    {1287, "\xd0\xde\xb8\xc4\xd7\xe9 <%s>", Args::kName},             // 修改组 <%s>
    {1536, "\xc8\xd5\xd6\xbe\xb1\xbb\xc7\xe5\xb3\xfd!", Args::kNone}, // 日志被清除!
    {1792, "\xc2\xbc\xcf\xf1\xb2\xe9\xd1\xaf \xcd\xa8\xb5\xc0%d \xc0\xe0\xd0\xcd%d %s",
     Args::kChannelTypeTime}, // 录像查询 通道%d 类型%d %s
    {1793, "\xc2\xbc\xcf\xf1\xcf\xc2\xd4\xd8 \xcd\xa8\xb5\xc0%d \xc0\xe0\xd0\xcd%d %s",
     Args::kChannelTypeTime}, // 录像下载 通道%d 类型%d %s
    {1794, "\xc2\xbc\xcf\xf1\xbb\xd8\xb7\xc5 \xcd\xa8\xb5\xc0%d \xc0\xe0\xd0\xcd%d %s",
     Args::kChannelTypeTime}, // 录像回放 通道%d 类型%d %s
};

// 未知日志项, 类型[%d] !
const char kUnknownText[] = "\xce\xb4\xd6\xaa\xc8\xd5\xd6\xbe\xcf\xee, \xc0\xe0\xd0\xcd[%d] !";

// Configuration names by number.
const char* const kConfigNames[] = {
    "\xc6\xd5\xcd\xa8\xc9\xe8\xd6\xc3",                         // 0 普通设置
    "\xb4\xae\xbf\xda\xc9\xe8\xd6\xc3",                         // 1 串口设置
    "\xcd\xf8\xc2\xe7\xc9\xe8\xd6\xc3",                         // 2 网络设置
    "\xb6\xa8\xca\xb1\xc9\xe8\xd6\xc3",                         // 3 定时设置
    "\xcd\xbc\xcf\xf1\xc9\xe8\xd6\xc3",                         // 4 图像设置
    "\xd4\xc6\xcc\xa8\xbf\xd8\xd6\xc6",                         // 5 云台控制
    "\xb6\xaf\xcc\xac\xbc\xec\xb2\xe2",                         // 6 动态检测
    "\xb1\xa8\xbe\xaf\xc9\xe8\xd6\xc3",                         // 7 报警设置
    "\xb6\xaf\xbc\xec\xb6\xa8\xca\xb1",                         // 8 动检定时
    "\xb1\xa8\xbe\xaf\xb6\xa8\xca\xb1",                         // 9 报警定时
    "\xcd\xa8\xb5\xc0\xc3\xfb\xb3\xc6",                         // 10 通道名称
    "\xc6\xd5\xcd\xa8\xc2\xbc\xcf\xf1\xca\xb1\xbc\xe4\xb6\xce", // 11 普通录像时间段
    "\xb1\xa8\xbe\xaf\xc9\xe8\xd6\xc3\xca\xb1\xbc\xe4\xb6\xce", // 12 报警设置时间段
    "\xca\xd3\xc6\xb5\xbc\xec\xb2\xe2\xca\xb1\xbc\xe4\xb6\xce", // 13 视频检测时间段
    "\xd3\xc3\xbb\xa7\xc5\xe4\xd6\xc3",                         // 14 用户配置
    "\xd3\xc3\xbb\xa7\xd7\xe9\xc5\xe4\xd6\xc3",                 // 15 用户组配置
    "\xce\xde\xd3\xb2\xc5\xcc",                                 // 16 无硬盘
    "\xd3\xb2\xc5\xcc\xb3\xf6\xb4\xed",                         // 17 硬盘出错
    "\xd3\xb2\xc5\xcc\xbf\xd5\xbc\xe4\xb2\xbb\xd7\xe3",         // 18 硬盘空间不足
    "\xb6\xcf\xcd\xf8\xca\xc2\xbc\xfe\xc5\xe4\xd6\xc3",         // 19 断网事件配置
    "GUI\xc5\xe4\xd6\xc3",                                      // 20 GUI配置
    "ATM\xc5\xe4\xd6\xc3",                                      // 21 ATM配置
    "\xc2\xbc\xcf\xf1\xb6\xaf\xbc\xec\xb1\xa8\xbe\xaf",         // 22 录像动检报警
    "\xc2\xbc\xcf\xf1\xb9\xa4\xd7\xf7\xb1\xed\xc5\xe4\xd6\xc3", // 23 录像工作表配置
    "\xbc\xe0\xca\xd3\xc2\xd6\xd1\xb2",                         // 24 监视轮巡
    "_",                                                        // 25
};
// The last name, "_", is the fallback for any number without a name.
constexpr unsigned kConfigNameCount = sizeof(kConfigNames) / sizeof(kConfigNames[0]);
constexpr unsigned kNoConfigName = kConfigNameCount - 1;

// Which configuration a "saved" item names, by its byte 7.
unsigned SavedConfigNumber(unsigned argument)
{
    struct Mapping
    {
        unsigned argument;
        unsigned name;
    };
    // Arguments not listed, such as 4 or 204, map to the fallback; 10 maps to name 24, and both
    // 210 and 211 map to 6.
    static const Mapping kMappings[] = {
        {0, 0},    {1, 1},    {2, 2},    {3, 3},    {5, 5},    {6, 6},    {7, 7},    {10, 24},
        {19, 2},   {202, 20}, {203, 11}, {206, 12}, {207, 13}, {210, 6},  {211, 6},  {213, 14},
        {214, 15}, {217, 21}, {218, 16}, {219, 17}, {220, 18}, {221, 19}, {245, 22},
    };
    // The range 230..239 is handled before the table and always names configuration 2, so an
    // argument of 232 prints name 2.
    if (argument >= 230 && argument <= 239)
        return 2;
    for (const Mapping& m : kMappings)
        if (m.argument == argument)
            return m.name;
    return kNoConfigName;
}

const char* ConfigName(unsigned number)
{
    // Clamps, so a kNumberedConfig argument of 30 prints the fallback instead of reading past the
    // table.
    return kConfigNames[number < kConfigNameCount ? number : kNoConfigName];
}

const Message* FindMessage(std::uint16_t type)
{
    for (const Message& m : kMessages)
        if (m.type == type)
            return &m;
    // Null sends FormatMessage to the unknown-type text.
    return nullptr;
}

std::uint32_t ExtraWord(const LogItem& item, unsigned offset)
{
    // offset counts from the start of extra, so offset 0 is record byte 8.
    return riri::load_u32(item.extra + offset);
}

void FormatMessage(const LogItem& item, char* out, std::size_t capacity)
{
    const Message* message = FindMessage(item.type);
    if (message == nullptr) {
        // The type is widened to int to match the %d of the format.
        std::snprintf(out, capacity, kUnknownText, int(item.type));
        return;
    }
    // Eight name bytes go into a zeroed nine-byte buffer, so a name that fills all eight still
    // ends in a terminator.
    char name[9] = {};
    std::memcpy(name, item.extra, 8);
    char time[32];
    // Formatted whatever the kind, though only kTime and kChannelTypeTime print it; its text ends
    // in a space.
    FormatLogTime(ExtraWord(item, 0), time, sizeof time);
    const int argument = item.argument;
    switch (message->args) {
    case Args::kNothing:
        // Writes directly, which needs a capacity above 0; FormatLogLine always passes its full
        // message buffer.
        out[0] = '\0';
        break;
    case Args::kNone:
        // Printed through %s, so the text is never read as a format.
        std::snprintf(out, capacity, "%s", message->text);
        break;
    case Args::kArgument:
        std::snprintf(out, capacity, message->text, argument);
        break;
    case Args::kTime:
        std::snprintf(out, capacity, message->text, time);
        break;
    case Args::kMappedConfig:
        std::snprintf(out, capacity, message->text, ConfigName(SavedConfigNumber(item.argument)));
        break;
    case Args::kNumberedConfig:
        std::snprintf(out, capacity, message->text, ConfigName(item.argument));
        break;
    case Args::kDiskAndCode:
        std::snprintf(out, capacity, message->text, argument, unsigned(ExtraWord(item, 0)));
        break;
    case Args::kName:
        std::snprintf(out, capacity, message->text, name);
        break;
    case Args::kLogin:
        // A nonzero argument keeps the login text; 0 prints the logout text with the same name.
        std::snprintf(out, capacity, item.argument != 0 ? message->text : kLogoutText, name);
        break;
    case Args::kChannelTypeTime:
        std::snprintf(out, capacity, message->text, int(item.extra[4]), int(item.extra[5]), time);
        break;
    }
}

} // namespace

// The caller must supply 8 bytes plus sizeof extra; byte 6 is never read.
LogItem LogItem::FromBytes(const std::uint8_t* bytes)
{
    LogItem item;
    item.time = riri::load_u32(bytes);
    item.type = riri::load_u16(bytes + 4);
    item.argument = bytes[7];
    std::memcpy(item.extra, bytes + 8, sizeof item.extra);
    return item;
}

void FormatLogTime(std::uint32_t packed, char* text, std::size_t capacity)
{
    const riri::PackedFields f = riri::packed_time_fields(packed);
    // The trailing space here, added to the two spaces FormatLogLine puts after the time, leaves
    // three spaces before the message.
    std::snprintf(text, capacity, "%04u-%02u-%02u %02u:%02u:%02u ", f.year, f.month, f.day, f.hour, f.minute,
                  f.second);
}

std::size_t FormatLogLine(const LogItem& item, char* line, std::size_t capacity)
{
    // With no room even for a terminator nothing is written, not even line[0].
    if (capacity == 0)
        return 0;
    char time[32];
    FormatLogTime(item.time, time, sizeof time);
    // The message has its own kLogLineCapacity buffer, so a long message is cut there before the
    // whole line is cut to capacity.
    char message[kLogLineCapacity];
    FormatMessage(item, message, sizeof message);
    const int length = std::snprintf(line, capacity, "%s  %s", time, message);
    // An encoding error from snprintf leaves an empty line.
    if (length < 0) {
        line[0] = '\0';
        return 0;
    }
    // snprintf reports the untruncated length, so it is clamped to what was stored: capacity 10
    // and a 25-character line return 9.
    return std::size_t(length) < capacity ? std::size_t(length) : capacity - 1;
}

} // namespace storage
