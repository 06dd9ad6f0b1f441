// Disk records and pane layouts for the recording store's tests.
#pragma once

#include "app/core/record_store.h"
#include "diskaccess/dornick_api.h"

#include <cstdio>
#include <ostream>
#include <memory>
#include <set>
#include <vector>

namespace store_test {

// Channels (0-based) on panes in their order; all 16 by default.
class FixedLayout : public kestrin::ChannelLayout
{
  public:
    // All 16 channels, each on the pane with its own number.
    FixedLayout() : FixedLayout({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}) {}
    FixedLayout(std::vector<int> channels) : channels_(std::move(channels)) {}
    // A channel's pane is its position in the list, and a channel not in the list gives -1.
    int ChannelWindow(int channel) const override
    {
        for (std::size_t i = 0; i < channels_.size(); ++i)
            if (channels_[i] == channel)
                return static_cast<int>(i);
        return -1;
    }

  private:
    std::vector<int> channels_;
};

// A recording of the disk search: 1-based channel, start and length in
// seconds from 2013-03-28 10:00:00.
struct DiskRecord
{
    int channel;
    int start_offset;
    int length;
    // Defaults make a kept record: type R, a nonzero size and the lowercase tqv extension.
    char type = 'R';
    std::uint64_t size = 1000;
    const char* extension = "tqv";
};

inline void SetTimes(SDiskFileInfo* info, const ui::DateTimeValue& start, const ui::DateTimeValue& end)
{
    info->startYear = start.GetYear();
    info->startMonth = start.GetMonth();
    info->startDay = start.GetDay();
    info->startHour = start.GetHour();
    info->startMinute = start.GetMinute();
    info->startSecond = start.GetSecond();
    info->endYear = end.GetYear();
    info->endMonth = end.GetMonth();
    info->endDay = end.GetDay();
    info->endHour = end.GetHour();
    info->endMinute = end.GetMinute();
    info->endSecond = end.GetSecond();
}

inline ui::DateTimeValue Base()
{
    return ui::DateTimeValue(2013, 3, 28, 10, 0, 0);
}

inline ui::DateTimeValue At(int offset)
{
    // The offset is in seconds after Base(), so At(62) is 10:01:02.
    return Base() + ui::DateTimeSpan(0, 0, 0, offset);
}

inline std::unique_ptr<SDiskFileInfo> MakeDiskRecord(const DiskRecord& r)
{
    auto info = std::make_unique<SDiskFileInfo>();
    // The end is the start plus the length, so both come from the same offset.
    const ui::DateTimeValue start = At(r.start_offset), end = At(r.start_offset + r.length);
    SetTimes(info.get(), start, end);
    info->channelNo = r.channel;
    info->findRecord.size = r.size;
    // For channel 4, offset 10 and length 50 this gives
    // "xxx_ch4_2013.03.28.10.00.10_2013.03.28.10.01.00_A_FF.tqv" with type A; snprintf cuts the
    // text to fit the field.
    std::snprintf(info->findRecord.name, sizeof info->findRecord.name,
                  "xxx_ch%d_%d.%02d.%02d.%02d.%02d.%02d_%d.%02d.%02d.%02d.%02d.%02d_%c_FF.%s", r.channel,
                  start.GetYear(), start.GetMonth(), start.GetDay(), start.GetHour(), start.GetMinute(),
                  start.GetSecond(), end.GetYear(), end.GetMonth(), end.GetDay(), end.GetHour(), end.GetMinute(),
                  end.GetSecond(), r.type, r.extension);
    // The path is /mnt/idea0, then the start date, then the channel as three digits, then the
    // name.
    std::snprintf(info->filePath, sizeof info->filePath, "/mnt/idea0/%04d-%02d-%02d/%03d/%s", start.GetYear(),
                  start.GetMonth(), start.GetDay(), r.channel, info->findRecord.name);
    return info;
}

// Owns the records; `list` is what the library hands out.
struct DiskRecords
{
    // owned keeps each record alive while list holds the same records as raw pointers, in the same
    // order.
    explicit DiskRecords(const std::vector<DiskRecord>& records)
    {
        for (const DiskRecord& r : records) {
            owned.push_back(MakeDiskRecord(r));
            list.push_back(owned.back().get());
        }
    }
    std::vector<std::unique_ptr<SDiskFileInfo>> owned;
    std::vector<SDiskFileInfo*> list;
};

} // namespace store_test

namespace ui {
// gtest calls this to print a DateTimeValue when a check fails, and it marks invalid values.
inline void PrintTo(const DateTimeValue& t, std::ostream* os)
{
    *os << t.GetYear() << '-' << t.GetMonth() << '-' << t.GetDay() << ' ' << t.GetHour() << ':' << t.GetMinute()
        << ':' << t.GetSecond() << (t.IsValid() ? "" : " (invalid)");
}
} // namespace ui
