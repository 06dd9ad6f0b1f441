/*
 * Reads the recorder's device log through an abstract LogSource. ReadLogEntries checks the header
 * at 4 MiB and reads the whole index after it, then reads each entry text at its indexed offset
 * into a heap LogListData that the list takes. ParseLogText splits each text into its timestamp
 * and '$'-separated fields. TqLogSource binds the reader to the file that ReadDeviceLogFile opens
 * and closes it when reading ends.
 */
#include "diskaccess/device_log.h"

#include "diskaccess/calendar_day.h"
#include "fs/le_bytes.h"
#include "fs/tq_file.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace dornick {
namespace {

constexpr std::uint64_t kLogStart = 4194304;
constexpr std::uint32_t kHeaderSize = 76;
constexpr std::uint32_t kIndexEntrySize = 12;
constexpr std::uint64_t kMostIndexBytes = 10000;
const char kMagic[24] = "tarvellion log ver 1.01";
constexpr std::size_t kDateTimeLength = 19;
constexpr int kFields = 4;
constexpr std::size_t kFieldCapacity = 128;

bool ReadAt(LogSource& source, std::uint64_t offset, void* buffer, std::uint32_t bytes)
{
    // A failed seek and a short read both count as failure.
    return source.Seek(offset) && source.Read(buffer, bytes) == bytes;
}

// The item's date and time, from the text's first 19 characters.
std::int64_t TimeOf(const char* text, std::size_t length)
{
    // Only the first 19 characters are scanned; they are copied into a zeroed buffer, so sscanf
    // sees a terminated string even when the text is shorter.
    char stamp[kDateTimeLength + 1] = {};
    std::memcpy(stamp, text, length < kDateTimeLength ? length : kDateTimeLength);
    int f[6] = {};
    if (std::sscanf(stamp, "%d-%02d-%02d %02d:%02d:%02d", &f[0], &f[1], &f[2], &f[3], &f[4], &f[5]) != 6 ||
        !PlausibleDay(f[0], f[1], f[2]) || f[3] < 0 || f[3] > 23 || f[4] < 0 || f[4] > 59 || f[5] < 0 ||
        f[5] > 59)
        return 0;
    std::int64_t time = 0;
    return LocalTime(f[0], f[1], f[2], f[3], f[4], f[5], &time) ? time : 0;
}

// The open log, closed when the reader is done, whichever way it leaves.
class TqLogSource : public LogSource
{
  public:
    TqLogSource(riri::FileSystem& fs, riri::TqHandle* file) : fs_(fs), file_(file) {}
    ~TqLogSource() override { riri::tq_fclose(fs_, file_); }
    TqLogSource(const TqLogSource&) = delete;
    TqLogSource& operator=(const TqLogSource&) = delete;
    bool Seek(std::uint64_t offset) override
    {
        // Offsets past the signed 32-bit range fail here instead of being cut down by the cast
        // that tq_fseek takes.
        return offset <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()) &&
               riri::tq_fseek(fs_, file_, static_cast<std::int32_t>(offset), 0) == 0;
    }
    std::uint32_t Read(void* buffer, std::uint32_t bytes) override
    {
        return riri::tq_fread(fs_, buffer, 1, bytes, file_);
    }

  private:
    riri::FileSystem& fs_;
    riri::TqHandle* file_;
};

} // namespace

void ParseLogText(const char* text, std::size_t length, LogListData* item)
{
    item->logTime = TimeOf(text, length);
    char* fields[kFields] = {item->logEvent, item->logType, item->logUser, item->logDetail};
    int field = 0;
    std::size_t copied = 0;
    for (std::size_t i = 0; i < length && text[i] != '\0'; ++i) {
        if (text[i] == '$') {
            // Each '$' moves to the next field and restarts its count; the fourth '$' ends the
            // copy.
            if (++field == kFields)
                break;
            copied = 0;
            continue;
        }
        // The timestamp's 19 characters feed no field, and a field takes at most 127 characters;
        // the terminators come from the item being zeroed before this call.
        if (i < kDateTimeLength || copied + 1 >= kFieldCapacity)
            continue;
        fields[field][copied++] = text[i];
    }
}

bool ReadLogEntries(LogSource& source, LogList* list)
{
    std::uint8_t header[kHeaderSize];
    if (!ReadAt(source, kLogStart, header, sizeof header))
        return false;
    const std::uint64_t limit = riri::load_u32(header + 64);
    const std::uint64_t index_bytes = std::uint64_t{riri::load_u32(header + 68)} * kIndexEntrySize;
    // With 100 entries, index_bytes is 1200, which must not exceed the header's limit, and that
    // limit must be 10000 or less; the magic compare also covers its terminating zero.
    if (index_bytes == 0 || index_bytes > limit || limit > kMostIndexBytes ||
        std::memcmp(header, kMagic, sizeof kMagic) != 0)
        return false;
    std::vector<std::uint8_t> index(static_cast<std::size_t>(index_bytes));
    if (!ReadAt(source, kLogStart + kHeaderSize, index.data(), static_cast<std::uint32_t>(index_bytes)))
        return true; // the index cannot be read: no entry reads whole
    for (std::size_t at = 0; at < index.size(); at += kIndexEntrySize) {
        const std::uint32_t offset = riri::load_u32(&index[at + 4]);
        const std::uint32_t length = riri::load_u32(&index[at + 8]);
        if (length > kLongestLogText)
            continue;
        std::vector<char> text(std::size_t{length} + 1, '\0');
        if (!ReadAt(source, kLogStart + offset, text.data(), length))
            continue;
        auto item = std::make_unique<LogListData>();
        *item = LogListData{};
        ParseLogText(text.data(), length, item.get());
        // The unique_ptr owns the item until push_back has succeeded, so a throwing push_back
        // frees it; after release the list holds the only pointer.
        list->push_back(item.get());
        item.release();
    }
    return true;
}

bool ReadDeviceLogFile(riri::FileSystem& fs, LogList* list)
{
    riri::TqHandle* file = riri::tq_fopen(fs, kDeviceLogPath, "rb");
    if (file == nullptr)
        return false;
    TqLogSource source(fs, file);
    return ReadLogEntries(source, list);
}

} // namespace dornick
