// The partition's disk log: a ring of text records in its own area, with a
// mirrored header that says where the next record goes.
#pragma once

#include <cstdint>

namespace riri {

struct FileSystem;
struct Driver;

constexpr std::uint32_t kHddLogTextStart = 1024;
constexpr std::uint32_t kHddLogMaxMessage = 1792;
constexpr std::uint32_t kHddLogMaxRecord = 2047;

// Disk-log states of a loaded partition.
constexpr std::uint8_t kHddLogUsable = 0;
constexpr std::uint8_t kHddLogFailed = 1;
constexpr std::uint8_t kHddLogHeaderUnreadable = 2;

extern const char kHddLogOperation[]; // "Operation"
extern const char kHddLogInfo[];      // "Info"
extern const char kHddLogError[];     // "Error"

// Always 0; a log that cannot take the record is left alone.
int hddlog_append(FileSystem& fs, Driver& driver, const char* kind, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 4, 5)))
#endif
    ;

// Writes both header copies as a format leaves them.
void hddlog_init_header(FileSystem& fs, const Driver& driver);

} // namespace riri
