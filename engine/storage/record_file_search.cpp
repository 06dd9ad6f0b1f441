/*
 * Walks the recordings of one disk and channel for a time range, in batches. Start resets the
 * state, reads the partition table and picks the first partition whose work directory overlaps the
 * range. NextBatch reads listing entries of the current day into batch_ until it is full, moving
 * to the next day when a listing runs out and to the next partition once the day passes last_day_.
 * The listing handle, the day and the partition stay in members between calls, so each NextBatch
 * resumes where the last one stopped.
 */
#include "engine/storage/record_file_search.h"

#include "fs/le_bytes.h"
#include "fs/listing_name.h"

#include <cstdio>

namespace storage {
namespace {

constexpr int kPartitionCount = 4;
constexpr std::size_t kFirstRecordingAt = 44;
constexpr std::size_t kLastRecordingAt = 76;
constexpr std::int64_t kDaySeconds = 86400;

char DiskLetter(int disk)
{
    // Disk 0 gives 'a', disk 1 'b', and so on.
    return char('a' + disk);
}

// The seven words year, month, day, weekday, hour, minute, second.
riri::DateTime StoredTime(const std::uint8_t* words)
{
    riri::DateTime t;
    // The word at offset 12 (weekday) is skipped; hour, minute and second come from offsets 16, 20
    // and 24.
    return t.Set(riri::load_u32(words), riri::load_u32(words + 4), riri::load_u32(words + 8),
                 riri::load_u32(words + 16), riri::load_u32(words + 20), riri::load_u32(words + 24));
}

riri::DateTime DayOf(const riri::DateTime& t)
{
    riri::DateTime day;
    return day.Set(t.year, t.month, t.day, 0, 0, 0);
}

// Seconds of year, month, day, hour, minute, second as listed.
std::int64_t SecondsOf(const std::uint32_t* fields)
{
    // The weekday slot is 0; the six fields are laid out as in SearchFileInfo::start.
    riri::DateTime t{fields[0], fields[1], fields[2], 0, fields[3], fields[4], fields[5]};
    return t.ToSeconds();
}

// Compares only year, month and day, so a recording starting at 23:50 the day before counts as
// before the day.
bool DateBefore(const std::uint32_t* fields, const riri::DateTime& day)
{
    if (fields[0] != day.year)
        return fields[0] < day.year;
    if (fields[1] != day.month)
        return fields[1] < day.month;
    return fields[2] < day.day;
}

} // namespace

int RecordFileSearch::Start(int disk, const riri::DateTime& start, const riri::DateTime& end,
                            std::uint32_t channel, int capacity)
{
    // Drops any listing and batch left from a previous search.
    Close();
    disk_number_ = disk;
    range_start_ = start;
    range_end_ = end;
    start_seconds_ = start.ToSeconds();
    end_seconds_ = end.ToSeconds();
    channel_ = channel;
    // A capacity of zero or less gives an empty batch, and NextBatch then returns 0 at once.
    batch_.assign(capacity > 0 ? std::size_t(capacity) : 0, SearchFileInfo{});
    kept_ = 0;
    partition_ = 0;
    // Cleared first so entries that ReadPartitions does not fill have zero sectors and are
    // skipped.
    for (riri::TqPartitionEntry& entry : partitions_)
        entry = riri::TqPartitionEntry{};
    disk_.ReadPartitions(disk, partitions_);
    // With no overlapping partition the search is finished before the first batch.
    finished_ = OpenPartition() < 0;
    return NextBatch();
}

void RecordFileSearch::Close()
{
    if (listing_ != nullptr)
        disk_.FindClose(listing_);
    listing_ = nullptr;
    batch_.clear();
    batch_.shrink_to_fit();
}

bool RecordFileSearch::ReadWorkDirectory(std::uint8_t* record)
{
    char path[64];
    std::snprintf(path, sizeof path, "/mnt/ide%c%d/DVRWorkDirectory", DiskLetter(disk_number_), partition_);
    void* file = disk_.Open(path);
    if (file == nullptr)
        return false;
    // A work directory shorter than kWorkDirectorySize bytes counts as unreadable and its
    // partition is skipped.
    const bool read = disk_.Read(file, record, kWorkDirectorySize) == kWorkDirectorySize;
    disk_.Close(file);
    return read;
}

int RecordFileSearch::OpenPartition()
{
    if (partition_ >= kPartitionCount)
        return -3;
    // Starts from the current partition_, so NextBatch resumes after the one it just left.
    for (; partition_ < kPartitionCount; ++partition_) {
        if (partitions_[partition_].sectors == 0)
            continue;
        std::uint8_t record[kWorkDirectorySize];
        if (!ReadWorkDirectory(record))
            continue;
        const riri::DateTime first = StoredTime(record + kFirstRecordingAt);
        const riri::DateTime last = StoredTime(record + kLastRecordingAt);
        if (first.IsAfter(range_end_) || last.IsBefore(range_start_))
            continue;
        // The listed days are the overlap of the partition's recording days and the range's days,
        // e.g. recordings on days 1 to 10 and a range of days 5 to 20 give days 5 to 10.
        current_day_ = DayOf(first);
        last_day_ = DayOf(last);
        const riri::DateTime start_day = DayOf(range_start_);
        const riri::DateTime end_day = DayOf(range_end_);
        if (start_day.IsAfter(current_day_))
            current_day_ = start_day;
        if (end_day.IsBefore(last_day_))
            last_day_ = end_day;
        // Entries on the first listed day of a new partition are never treated as seen before.
        listing_after_first_day_ = false;
        return 0;
    }
    return -1;
}

bool RecordFileSearch::SeenOnAnEarlierDay(const SearchFileInfo& slot) const
{
    return listing_after_first_day_ && DateBefore(slot.start, current_day_);
}

int RecordFileSearch::ReadEntry()
{
    // The entry is read into the slot just past the kept ones; only incrementing kept_ keeps it,
    // otherwise the next read overwrites it.
    SearchFileInfo& slot = batch_[std::size_t(kept_)];
    if (listing_ == nullptr) {
        char pattern[96];
        std::snprintf(pattern, sizeof pattern, "/mnt/ide%c%d/%4u-%02u-%02u/%03u/*", DiskLetter(disk_number_),
                      partition_, current_day_.year, current_day_.month, current_day_.day, channel_);
        listing_ = disk_.FindFirst(pattern, &slot.find_data);
        // A day without a listing is treated like one that has run out.
        if (listing_ == nullptr)
            return kDayExhausted;
    } else if (!disk_.FindNext(listing_, &slot.find_data)) {
        disk_.FindClose(listing_);
        // Nulled so the next ReadEntry opens the following day's listing.
        listing_ = nullptr;
        return kDayExhausted;
    }
    // Forces a terminator before the name is parsed or printed.
    slot.find_data.name[sizeof slot.find_data.name - 1] = '\0';
    riri::ListingName name;
    // Names that do not parse, or give a channel below 1, are dropped without keeping the slot.
    if (!riri::parse_listing_name(slot.find_data.name, &name) || name.channel < 1)
        return kEntryRead;
    slot.channel = std::uint32_t(name.channel);
    for (int i = 0; i < 6; ++i) {
        slot.start[i] = std::uint32_t(name.start[i]);
        slot.end[i] = std::uint32_t(name.end[i]);
    }
    slot.partition = std::uint32_t(partition_);
    slot.disk = std::uint32_t(disk_number_);
    if (SeenOnAnEarlierDay(slot))
        return kEntryRead;
    // The date directory comes from the recording's start date, not from current_day_.
    const int written = std::snprintf(slot.path, sizeof slot.path, "/mnt/ide%c%d/%04u-%02u-%02u/%03u/%s",
                                      DiskLetter(disk_number_), partition_, slot.start[0], slot.start[1],
                                      slot.start[2], slot.channel, slot.find_data.name);
    // A path that would not fit is dropped rather than kept truncated.
    if (written < 0 || std::size_t(written) >= sizeof slot.path)
        return kEntryRead;
    const std::int64_t start = SecondsOf(slot.start);
    const std::int64_t end = SecondsOf(slot.end);
    // Overlap, bounds included: a recording that covers the whole range holds
    // its footage too, although neither of its ends lies inside.
    if (start <= end_seconds_ && end >= start_seconds_)
        ++kept_;
    return kEntryRead;
}

void RecordFileSearch::NextDay()
{
    // Days advance by 86400 seconds; every day after the first drops recordings that started
    // earlier.
    current_day_.AddSeconds(kDaySeconds);
    listing_after_first_day_ = true;
}

int RecordFileSearch::NextBatch()
{
    // The batch holds only this call's records.
    kept_ = 0;
    if (batch_.empty() || finished_)
        return 0;
    int state = kEntryRead;
    // kEntryRead means read another entry; kDayExhausted means move to the next day first.
    while (std::size_t(kept_) < batch_.size()) {
        if (state == kEntryRead) {
            state = ReadEntry();
            continue;
        }
        NextDay();
        if (current_day_.IsAfter(last_day_)) {
            ++partition_;
            finished_ = OpenPartition() < 0;
            if (finished_)
                return kept_;
        }
        state = ReadEntry();
    }
    return kept_;
}

} // namespace storage
