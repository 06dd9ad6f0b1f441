// The recorder's device log "/mnt/dvr/idea0/log/info.log": from 4 MiB on, a
// 76-byte header (magic "tarvellion log ver 1.01", index limit at 64, entry
// count at 68), an index of 12-byte entries (text offset from 4 MiB at 4,
// text length at 8) and the entry texts: "YYYY-MM-DD HH:MM:SS" followed by
// up to four fields separated by '$' (event, type, user, detail).
#pragma once

#include "diskaccess/dornick_api.h"

#include <cstddef>
#include <cstdint>

namespace riri {
struct FileSystem;
}

namespace dornick {

constexpr char kDeviceLogPath[] = "/mnt/dvr/idea0/log/info.log";
// A longer entry text is no line of this log: it is passed over unread.
constexpr std::uint32_t kLongestLogText = 65536;

// The log file as the reader moves through it.
class LogSource
{
  public:
    virtual ~LogSource() = default;
    // From the file's start; false when the position cannot be reached.
    virtual bool Seek(std::uint64_t offset) = 0;
    virtual std::uint32_t Read(void* buffer, std::uint32_t bytes) = 0;
};

// Appends an item per entry whose text reads whole; false for a header that
// is not valid (bad magic, no entry, index above its limit, limit above 10000).
bool ReadLogEntries(LogSource& source, LogList* list);

// The item of one entry text: its time and the four fields, each cut to 127
// characters. A text whose date and time do not read keeps time 0.
void ParseLogText(const char* text, std::size_t length, LogListData* item);

// Opens the log through the file system (which must run already) and reads it.
bool ReadDeviceLogFile(riri::FileSystem& fs, LogList* list);

} // namespace dornick
