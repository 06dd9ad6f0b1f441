/*
 * Reads a partition's DVRWorkDirectory record in one read and decodes the first and last recording
 * times from seven-word groups at byte offsets 44 and 76. It also builds a partition's /mnt/ide
 * path. The file is closed before the length check, so a short read still releases the handle.
 */
#include "diskaccess/work_record.h"

#include "fs/le_bytes.h"
#include "fs/tq_file.h"
#include "fs/work_directory_record.h"

#include <cstdio>

namespace dornick {
namespace {

constexpr std::size_t kFirstRecordingAt = 44;
constexpr std::size_t kLastRecordingAt = 76;

// Seven words: year, month, day, one not read, hour, minute, second.
WorkDateTime DateTimeAt(const std::uint8_t* words)
{
    const auto word = [words](int i) { return static_cast<int>(riri::load_u32(words + 4 * i)); };
    // Word 3 is skipped: hour, minute and second come from words 4 to 6, for example bytes 60, 64
    // and 68 for the first recording.
    return WorkDateTime{word(0), word(1), word(2), word(4), word(5), word(6)};
}

} // namespace

bool ReadWorkRange(riri::FileSystem& fs, const std::string& partition_path, WorkRange* range)
{
    const std::string path = partition_path + "/DVRWorkDirectory";
    riri::TqHandle* file = riri::tq_fopen(fs, path.c_str(), "rb");
    if (file == nullptr)
        return false;
    std::uint8_t record[riri::kWorkDirectoryRecordSize];
    const bool whole = riri::tq_fread(fs, record, 1, sizeof record, file) == sizeof record;
    riri::tq_fclose(fs, file);
    if (!whole)
        return false;
    range->first = DateTimeAt(record + kFirstRecordingAt);
    range->last = DateTimeAt(record + kLastRecordingAt);
    return true;
}

std::string PartitionPath(int disk, int partition)
{
    char path[16];
    // Disk 0 with partition 2 gives /mnt/idea2, and disk 1 gives the letter b.
    std::snprintf(path, sizeof path, "/mnt/ide%c%d", 'a' + disk, partition);
    return path;
}

} // namespace dornick
