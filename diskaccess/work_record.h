// The partition's DVRWorkDirectory record as the search and query read it:
// the first and the last recording's date and time.
#pragma once

#include <cstdint>
#include <string>

namespace riri {
struct FileSystem;
}

namespace dornick {

struct WorkDateTime
{
    int year, month, day, hour, minute, second;
};

struct WorkRange
{
    WorkDateTime first;
    WorkDateTime last;
};

// "<partition path>/DVRWorkDirectory" read whole (300 bytes); false when it
// does not open or is short.
bool ReadWorkRange(riri::FileSystem& fs, const std::string& partition_path, WorkRange* range);

// "/mnt/ide<letter><partition>" of a disk index.
std::string PartitionPath(int disk, int partition);

} // namespace dornick
