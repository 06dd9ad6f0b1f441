// The recording store's lists and its sections: the recordings of all
// channels that began together and play side by side in the panes. Runs on
// one thread at a time; the search fills a store of its own (see
// video_file_manager.h).
#pragma once

#include "app/core/pane_layout.h"
#include "app/core/rec_core_info.h"
#include "app/core/record_filter.h"
#include "app/core/record_order.h"

#include <vector>

struct SDiskFileInfo;

namespace kestrin {

// Which pane shows a channel (0-based both), -1 none.
class ChannelLayout
{
  public:
    virtual ~ChannelLayout() = default;
    virtual int ChannelWindow(int channel) const = 0;
};

// The store's record of one recording of the disk search.
_REC_CORE_INFO MakeRecord(const SDiskFileInfo& info);

class RecordStore
{
  public:
    explicit RecordStore(const ChannelLayout& layout) : m_layout(&layout) {}
    RecordStore(RecordStore&&) = default;
    RecordStore& operator=(RecordStore&&) = default;

    // Empties the lists; the section paths keep their values.
    void ClearAll();
    // A record of the disk search: appended to the found list and placed in
    // the order of m_records, which takes it at TakeRecordOrder.
    void AddRecord(const SDiskFileInfo& info);
    void AddRecord(_REC_CORE_INFO record);
    void TakeRecordOrder();
    // Adds the disk search's recordings of at least 3 s with the recording
    // extension, then takes their order.
    void KeepDiskRecords(const std::vector<SDiskFileInfo*>& records);
    // The first section of m_records.
    void BuildSections();

    // 1 when there is a next (previous) section, now current; else 0.
    int NextSection();
    int PreviousSection();
    // Where the sections stand. A step that finds nothing leaves the store
    // past its last section; a caller that keeps the section it left as the
    // current one returns there, so that the next step goes on from it.
    struct SectionPlace
    {
        ui::WideString paths[kChannelCount];
        ui::DateTimeValue start, end;
        int unnamed_index;
    };
    SectionPlace Place() const;
    void ReturnTo(const SectionPlace& place);
    void SelectRecording(const wchar_t* path);
    // The place of `t` in the section that contains it, 0..1; -1 when no
    // recording contains it.
    float LocateTime(const ui::DateTimeValue& t);
    // The found records that pass become m_records; the count or -1 (none:
    // m_records stays as it was).
    int Filter(int channel, const ui::DateTimeValue& start, const ui::DateTimeValue& end, int type);

    RecordList m_records;      // by start; the file list shows it
    RecordList m_foundRecords; // as found
    RecordList m_unnamedClips; // as found
    // The records of m_records per channel, by start.
    std::vector<const _REC_CORE_INFO*> m_channelRecords[kChannelCount];
    ui::WideString m_sectionPaths[kChannelCount];
    ui::DateTimeValue m_sectionStart, m_sectionEnd;
    int m_unnamedIndex = 0; // k >= 1: the k-th unnamed clip shown alone
    ui::WideString m_searchFolder;

  protected:
    const ChannelLayout* m_layout;

  private:
    bool Shown(int channel) const { return m_layout->ChannelWindow(channel) != -1; }
    const _REC_CORE_INFO* UnnamedClip(int index) const; // 1-based; null when none
    void ShowUnnamedClip();
    void ClearSectionPaths();

    RecordOrder m_order;
    std::vector<const _REC_CORE_INFO*> m_ordered; // the order's items
};

} // namespace kestrin
