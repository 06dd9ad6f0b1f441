/*
 * Lists directory entries in two ways, chosen by the pattern: the days that hold recordings, or
 * the recordings of one channel on one day. A day list walks the file starts in both ring sections
 * once and sets one bit per day in a mask of 64 years by 13 months. tq_findnext then takes the set
 * bits in order after a cursor kept in start_time. A recording list places its handle with a time
 * search at the listed day's start and steps with next_file, ending at a recording that starts a
 * day or more later. Each handle is marked as a listing, and only such handles are served by
 * tq_findnext and tq_findclose.
 */
#include "fs/tq_find.h"

#include "fs/buffer_cache.h"
#include "fs/cluster_nav.h"
#include "fs/date_time.h"
#include "fs/dir_item.h"
#include "fs/disk_layout.h"
#include "fs/driver_table.h"
#include "fs/file_system.h"
#include "fs/listing_name.h"
#include "fs/tq_handle_table.h"
#include "fs/tq_path.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace riri {
namespace {

constexpr std::size_t kDayPatternLength = 13; // "/idexx/xxxx-*"
constexpr std::int64_t kSecondsPerDay = 86400;

bool is_day_pattern(const char* pattern)
{
    const char* ide = std::strstr(pattern, "/ide");
    return ide != nullptr && std::strlen(ide) <= kDayPatternLength;
}

TqHandle* take_search_handle(FileSystem& fs, Driver* d)
{
    TqHandle* h = tq_alloc_handle(fs);
    if (h == nullptr) {
        fs_trace(fs, "tq_findfirst() Get the Handle error!\n");
        return nullptr;
    }
    if (d == nullptr) {
        fs_trace(fs, "No such driver!\n");
        return nullptr; // the entry was not marked taken
    }
    h->mode = kTqRead;
    h->driver = d;
    h->listing = true;
    return h;
}

void mark_day(std::uint32_t* mask, PackedTime start)
{
    const PackedFields f = packed_time_fields(start);
    if (f.month >= kDayMaskMonths)
        return;
    // The word is the month in that year's row and the bit is the day number. Example: 2011-03-05
    // sets bit 5 of word 11 * 13 + 3 = 146.
    mask[(f.year - 2000) * kDayMaskMonths + f.month] |= 1u << f.day;
}

// Every file start in (from, to] marks its day.
void mark_days_between(FileSystem& fs, const Driver& d, std::uint32_t* mask, std::uint32_t from,
                       std::uint32_t to)
{
    // The walk stops at `to`, on a failed step, on a step that does not move forward, or on a
    // cluster past total_clus, so the loop cannot cycle.
    for (std::uint32_t c = from, next = 0;
         c < to && next_cluster(fs, d, kNextFileStart, c, to, &next, kAnyChannel) == 0 && next > c &&
         next <= d.pdp.total_clus;
         c = next) {
        PackedTime start = 0;
        if (get_dir_item_time(fs, d, next, &start) == 0)
            mark_day(mask, start);
    }
}

int next_day(TqHandle& h, TqFindData* data)
{
    const PackedFields cursor = packed_time_fields(h.start_time);
    // The search starts the day after the cursor; after the cursor's month, each month is scanned
    // from bit 0.
    unsigned day = cursor.day + 1;
    for (unsigned year = cursor.year - 2000; year < kDayMaskYears; ++year) {
        for (unsigned month = year == cursor.year - 2000 ? cursor.month : 0; month < kDayMaskMonths;
             ++month) {
            const std::uint32_t word = h.day_mask[year * kDayMaskMonths + month];
            for (; day < 32; ++day) {
                if ((word >> day & 1u) == 0)
                    continue;
                // The found day becomes the new cursor, so the next call continues after it.
                h.start_time = packed_from_fields(static_cast<int>(2000 + year), static_cast<int>(month),
                                                  static_cast<int>(day), 0, 0, 0);
                std::snprintf(data->name, sizeof data->name, "%04u-%02u-%02u", 2000 + year, month, day);
                return 0;
            }
            day = 0;
        }
    }
    return -1;
}

void fill_recording_entry(const TqHandle& h, TqFindData* data)
{
    const DirItem& item = h.file.item;
    const PackedFields s = packed_time_fields(item.start_time);
    const PackedFields e = packed_time_fields(item.end_time);
    ListingName name{};
    // The stored channel counts from 0 and the listed name counts from 1.
    name.channel = static_cast<int>(h.file.channel) + 1;
    const int start[6] = {int(s.year), int(s.month), int(s.day), int(s.hour), int(s.minute), int(s.second)};
    const int end[6] = {int(e.year), int(e.month), int(e.day), int(e.hour), int(e.minute), int(e.second)};
    std::memcpy(name.start, start, sizeof start);
    std::memcpy(name.end, end, sizeof end);
    name.type_letter = record_type_letter(h.file.record_type);
    name.picture = h.file.image == 0;
    format_listing_name(data->name, sizeof data->name, name);
    data->attribute = item.first_cluster_no;
    // Callers compare it with their own mktime of the listed time.
    const std::int64_t seconds = MktimeSeconds(s.year, s.month, s.day, s.hour, s.minute, s.second);
    // A negative result from MktimeSeconds is listed as 0.
    data->start_time = seconds < 0 ? 0 : seconds;
    // Whole clusters plus the sectors of the last one, minus the index part. Example: 2 clusters
    // of 64 sectors, end_length 10 and 4 index sectors give 134 sectors.
    const std::uint32_t sectors =
        item.item_num * h.driver->pdp.sec_pre_clus + item.end_length - item.index_sectors;
    data->size = static_cast<std::uint32_t>(sectors * kSectorSize);
}

int next_recording(FileSystem& fs, TqHandle& h, TqFindData* data)
{
    // A first cluster of 0 means no further recording.
    const std::uint32_t first = next_file(fs, h.search, h.file, h.list_channel, false, 255);
    if (first == 0 || get_file_cur_clus(fs, h.file, first) != 0)
        return -1;
    // start_time stays at the listed day's midnight. Example: listing 2011-03-05, a recording
    // starting at 2011-03-06 00:00:00 is 86400 seconds later and ends the list.
    if (packed_time_seconds(h.file.item.start_time) - packed_time_seconds(h.start_time) >= kSecondsPerDay)
        return -1;
    h.next_start = h.file.item.start_time;
    h.channel = static_cast<std::uint8_t>(h.file.channel);
    fill_recording_entry(h, data);
    return 0;
}

TqHandle* first_day(FileSystem& fs, const char* pattern, TqFindData* data)
{
    char letter = 0;
    // The partition stays -1 when the pattern does not parse, and driver_of_letter returns null
    // for a negative partition.
    int partition = -1;
    std::sscanf(std::strstr(pattern, "/ide"), "/ide%c%d", &letter, &partition);
    // Made before the handle is taken: without memory no handle stays taken.
    std::unique_ptr<std::uint32_t[]> day_mask(new (std::nothrow) std::uint32_t[kDayMaskWords]());
    if (!day_mask)
        return nullptr;
    TqLock lock(fs);
    TqHandle* h = take_search_handle(fs, driver_of_letter(fs, letter, partition));
    if (h == nullptr)
        return nullptr;
    const Driver& d = *h->driver;
    h->day_mask = std::move(day_mask);
    // The first section runs from cluster 0 to the write position; the second is walked only when
    // start_cluster2 is nonzero.
    mark_days_between(fs, d, h->day_mask.get(), 0, d.pdp.current_cluster);
    if (d.pdp.start_cluster2 != 0)
        mark_days_between(fs, d, h->day_mask.get(), d.pdp.start_cluster2 - 1, d.pdp.end_cluster2);
    h->kind = TqKind::DayList;
    // A disk with no recorded day gives back the handle and returns null.
    if (next_day(*h, data) != 0) {
        release_handle(*h);
        return nullptr;
    }
    return h;
}

TqHandle* first_recording(FileSystem& fs, const char* pattern, TqFindData* data)
{
    const DirectoryPath dir = parse_directory_path(pattern);
    TqLock lock(fs);
    TqHandle* h = take_search_handle(fs, driver_of_letter(fs, dir.disk_letter, dir.partition));
    if (h == nullptr)
        return nullptr;
    h->kind = TqKind::RecordingData;
    h->start_time = packed_from_fields(dir.date[0], dir.date[1], dir.date[2], 0, 0, 0);
    h->list_channel = dir.channel_index;
    h->channel = static_cast<std::uint8_t>(h->list_channel);
    h->file.kind = FileKind::Read;
    h->file.driver = h->driver;
    // The holding-cluster search places the handle at the cluster that holds the day's start, so a
    // recording running in from the day before can come first.
    const bool placed = search_time(fs, h->search, h->file, h->list_channel, h->start_time,
                                    kSearchHoldingCluster, 0, 255, 255) == 0;
    if (!placed || next_recording(fs, *h, data) != 0) {
        release_handle(*h);
        return nullptr;
    }
    return h;
}

bool is_search(FileSystem& fs, const TqHandle* h)
{
    // A listing handle must belong to the current generation for tq_findnext to use it.
    return tq_handle_index(fs, h) >= 0 && h->mode != kTqFree && h->listing &&
           h->generation == fs.handle_generation;
}

} // namespace

TqHandle* tq_findfirst(FileSystem& fs, const char* pattern, TqFindData* data)
{
    if (pattern == nullptr || data == nullptr)
        return nullptr;
    // The lock is taken inside each branch; first_day allocates its mask before locking.
    return is_day_pattern(pattern) ? first_day(fs, pattern, data) : first_recording(fs, pattern, data);
}

int tq_findnext(FileSystem& fs, TqHandle* h, TqFindData* data)
{
    TqLock lock(fs);
    if (!is_search(fs, h) || data == nullptr)
        return -1;
    return h->kind == TqKind::DayList ? next_day(*h, data) : next_recording(fs, *h, data);
}

void tq_findclose(FileSystem& fs, TqHandle* h)
{
    TqLock lock(fs);
    // No generation check is made, so a listing handle from an earlier initialisation is still
    // given back.
    if (tq_handle_index(fs, h) >= 0 && h->mode != kTqFree && h->listing)
        release_handle(*h);
}

} // namespace riri
