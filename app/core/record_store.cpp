/*
 * Builds the recording lists from the disk search and steps through sections: sets of records, at
 * most one per shown channel, whose starts lie within 3 s of each other. Disk results pass
 * KeepDiskRecords' checks and go through AddRecord into m_foundRecords and the RecordOrder;
 * TakeRecordOrder then appends them to m_records in that order. BuildSections sorts m_records per
 * channel into m_channelRecords and picks the first section. NextSection, PreviousSection,
 * SelectRecording and LocateTime move m_sectionPaths, m_sectionStart and m_sectionEnd from there,
 * and m_unnamedIndex tracks the unnamed clips shown one at a time.
 */
#include "app/core/record_store.h"

#include "app/core/ansi_text.h"
#include "diskaccess/dornick_api.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <iterator>

namespace kestrin {

namespace {

// Recordings starting closer than this belong to one section.
constexpr std::int64_t kSectionSeconds = 3;

std::int64_t SecondsBetween(const ui::DateTimeValue& a, const ui::DateTimeValue& b)
{
    return SecondsOf(a) - SecondsOf(b);
}

bool Together(const ui::DateTimeValue& a, const ui::DateTimeValue& b)
{
    // Starts 2 s apart belong to one section; starts 3 s apart do not.
    return std::llabs(SecondsBetween(a, b)) < kSectionSeconds;
}

// A text field that may fill its array without a terminating zero.
ui::WideString FieldText(const char* field, std::size_t size)
{
    // strnlen stops at the end of the array, so a field filled to its last byte is still read
    // within bounds.
    return AnsiToWide(field, strnlen(field, size));
}

bool SameTextNoCase(const ui::WideString& a, const ui::WideString& b)
{
    // Lengths are checked first because std::equal reads only as many characters from b as a has.
    return a.GetLength() == b.GetLength() &&
           std::equal(a.str().begin(), a.str().end(), b.str().begin(),
                      [](wchar_t x, wchar_t y) { return std::towlower(x) == std::towlower(y); });
}

} // namespace

_REC_CORE_INFO MakeRecord(const SDiskFileInfo& info)
{
    _REC_CORE_INFO r;
    r.path = FieldText(info.filePath, sizeof info.filePath);
    r.name = FieldText(info.findRecord.name, sizeof info.findRecord.name);
    // The disk's channelNo is taken as 1-based.
    r.channel = info.channelNo - 1;
    r.start = ui::DateTimeValue(info.startYear, info.startMonth, info.startDay, info.startHour, info.startMinute,
                                info.startSecond);
    r.end = ui::DateTimeValue(info.endYear, info.endMonth, info.endDay, info.endHour, info.endMinute,
                              info.endSecond);
    r.size = static_cast<std::uint32_t>(info.findRecord.size);
    return r;
}

void RecordStore::ClearAll()
{
    m_records.clear();
    m_foundRecords.clear();
    m_unnamedClips.clear();
    for (auto& list : m_channelRecords)
        list.clear();
    m_order.Clear();
    m_ordered.clear();
}

void RecordStore::AddRecord(const SDiskFileInfo& info)
{
    AddRecord(MakeRecord(info));
}

void RecordStore::AddRecord(_REC_CORE_INFO record)
{
    // A list node keeps its address as more records are appended, so the pointer stored in
    // m_ordered stays valid.
    m_foundRecords.push_back(std::move(record));
    const _REC_CORE_INFO& added = m_foundRecords.back();
    // The order's item is the index into m_ordered that the next line fills.
    m_order.Insert(SecondsOf(added.start), added.channel, m_ordered.size());
    m_ordered.push_back(&added);
}

void RecordStore::TakeRecordOrder()
{
    // Appends to m_records in the order's sequence. The pointers into m_foundRecords are then
    // dropped together with the order.
    for (std::size_t item : m_order.Items())
        m_records.push_back(*m_ordered[item]);
    m_order.Clear();
    m_ordered.clear();
}

void RecordStore::KeepDiskRecords(const std::vector<SDiskFileInfo*>& records)
{
    m_order.Reserve(records.size());
    m_ordered.reserve(records.size());
    for (const SDiskFileInfo* info : records) {
        // Null entries and empty files are skipped.
        if (!info || info->findRecord.size == 0)
            continue;
        _REC_CORE_INFO record = MakeRecord(*info);
        const int length = record.path.GetLength();
        // Only paths ending in "tqv" are kept, and the comparison is case-sensitive.
        if (length < 3 || record.path.str().compare(length - 3, 3, L"tqv") != 0)
            continue;
        // A record without valid times cannot be ordered: it goes as one of no length would.
        if (!record.start.IsValid() || !record.end.IsValid() ||
            SecondsBetween(record.end, record.start) < kSectionSeconds)
            continue;
        AddRecord(std::move(record));
    }
    TakeRecordOrder();
}

void RecordStore::ClearSectionPaths()
{
    for (auto& path : m_sectionPaths)
        path.Empty();
}

const _REC_CORE_INFO* RecordStore::UnnamedClip(int index) const
{
    // The index is 1-based; 0 or a value past the count gives null. The list is walked from its
    // start.
    if (index < 1 || index > static_cast<int>(m_unnamedClips.size()))
        return nullptr;
    return &*std::next(m_unnamedClips.begin(), index - 1);
}

void RecordStore::ShowUnnamedClip()
{
    const _REC_CORE_INFO* clip = UnnamedClip(m_unnamedIndex);
    // With no such clip, pane 0 is left empty.
    m_sectionPaths[0] = clip ? clip->path : ui::WideString();
}

void RecordStore::BuildSections()
{
    for (auto& list : m_channelRecords)
        list.clear();
    for (const _REC_CORE_INFO& r : m_records) {
        // A record whose channel is outside 0..kChannelCount-1 gets no per-channel list.
        if (r.channel >= 0 && r.channel < kChannelCount)
            m_channelRecords[r.channel].push_back(&r);
    }
    for (auto& list : m_channelRecords) {
        // Stable, so records with equal starts keep their m_records order.
        std::stable_sort(list.begin(), list.end(),
                         [](const _REC_CORE_INFO* a, const _REC_CORE_INFO* b) { return a->start < b->start; });
    }

    const _REC_CORE_INFO* earliest = nullptr;
    for (int c = 0; c < kChannelCount; ++c) {
        const auto& list = m_channelRecords[c];
        // The first section begins at the earliest first record among the shown channels.
        if (!list.empty() && Shown(c) && (!earliest || list.front()->start < earliest->start))
            earliest = list.front();
    }
    bool any = false;
    for (int c = 0; c < kChannelCount; ++c) {
        const auto& list = m_channelRecords[c];
        m_sectionPaths[c].Empty();
        // Each shown channel whose first record starts within 3 s of the earliest one joins the
        // section. m_sectionStart and m_sectionEnd are taken from the last channel that joins.
        if (earliest && !list.empty() && Shown(c) && Together(list.front()->start, earliest->start)) {
            m_sectionPaths[c] = list.front()->path;
            m_sectionStart = list.front()->start;
            m_sectionEnd = list.front()->end;
            any = true;
        }
    }
    // When no named section exists, the next unnamed clip is shown if one is left.
    if (!any && m_unnamedIndex < static_cast<int>(m_unnamedClips.size())) {
        ++m_unnamedIndex;
        ShowUnnamedClip();
    }
}

int RecordStore::NextSection()
{
    const int unnamed = static_cast<int>(m_unnamedClips.size());
    // While an unnamed clip is showing, the next clip follows. Stepping past the last one empties
    // pane 0 and returns 0.
    if (m_unnamedIndex >= 1 && m_unnamedIndex <= unnamed) {
        ++m_unnamedIndex;
        ShowUnnamedClip();
        return m_unnamedIndex <= unnamed ? 1 : 0;
    }

    const ui::DateTimeValue cur = m_sectionStart;
    const _REC_CORE_INFO* candidates[kChannelCount] = {};
    const _REC_CORE_INFO* earliest = nullptr;
    for (int c = 0; c < kChannelCount; ++c) {
        if (m_channelRecords[c].empty() || !Shown(c))
            continue;
        for (const _REC_CORE_INFO* r : m_channelRecords[c]) {
            // Each channel's candidate is its first record starting more than 3 s after the
            // current start. For a section at 100 s and records at 102, 103 and 104 s, the record
            // at 104 s is taken.
            if (SecondsBetween(r->start, cur) > kSectionSeconds) {
                candidates[c] = r;
                break;
            }
        }
        if (candidates[c] && (!earliest || candidates[c]->start < earliest->start))
            earliest = candidates[c];
    }
    if (earliest) {
        ClearSectionPaths();
        for (int c = 0; c < kChannelCount; ++c) {
            // The next section is the earliest candidate together with every candidate within 3 s
            // of it.
            if (candidates[c] && Together(candidates[c]->start, earliest->start)) {
                m_sectionPaths[c] = candidates[c]->path;
                m_sectionEnd = candidates[c]->end;
            }
        }
        m_sectionStart = earliest->start;
        // Back among the named sections, so the unnamed counter restarts at 0.
        m_unnamedIndex = 0;
        return 1;
    }

    // After the last named section the unnamed clips follow, each alone.
    ++m_unnamedIndex;
    // With no named section left, the unnamed clips follow. From 0 the counter becomes 1, which is
    // the first clip.
    if (m_unnamedIndex <= unnamed) {
        ClearSectionPaths();
        ShowUnnamedClip();
        return 1;
    }
    // Nothing is left: pane 0 is emptied, the other paths keep the last section, and the counter
    // stays past the clips.
    m_sectionPaths[0].Empty();
    return 0;
}

RecordStore::SectionPlace RecordStore::Place() const
{
    SectionPlace place;
    std::copy(std::begin(m_sectionPaths), std::end(m_sectionPaths), place.paths);
    place.start = m_sectionStart;
    place.end = m_sectionEnd;
    place.unnamed_index = m_unnamedIndex;
    return place;
}

void RecordStore::ReturnTo(const SectionPlace& place)
{
    std::copy(std::begin(place.paths), std::end(place.paths), m_sectionPaths);
    m_sectionStart = place.start;
    m_sectionEnd = place.end;
    m_unnamedIndex = place.unnamed_index;
}

int RecordStore::PreviousSection()
{
    // Among the unnamed clips, this steps back one clip at a time down to the first.
    if (m_unnamedIndex > 1 && !m_unnamedClips.empty()) {
        --m_unnamedIndex;
        ShowUnnamedClip();
        return 1;
    }

    const ui::DateTimeValue cur = m_sectionStart;
    const _REC_CORE_INFO* candidates[kChannelCount] = {};
    const _REC_CORE_INFO* latest = nullptr;
    for (int c = 0; c < kChannelCount; ++c) {
        const auto& list = m_channelRecords[c];
        if (list.empty() || !Shown(c))
            continue;
        // An index of 1 means the first unnamed clip, or past the end when there are no clips.
        // Stepping back then takes each channel's last record, which is the last named section.
        if (m_unnamedIndex == 1) {
            candidates[c] = list.back();
        } else {
            for (auto it = list.rbegin(); it != list.rend(); ++it) {
                // Otherwise each channel's candidate is its latest record starting at least 3 s
                // before the current start, which puts it outside the current section.
                if (SecondsBetween(cur, (*it)->start) >= kSectionSeconds) {
                    candidates[c] = *it;
                    break;
                }
            }
        }
        if (candidates[c] && (!latest || latest->start < candidates[c]->start))
            latest = candidates[c];
    }
    // Any result leaves the unnamed clips. With no candidate, the section paths are kept and 0 is
    // returned.
    m_unnamedIndex = 0;
    if (!latest)
        return 0;
    m_sectionStart = latest->start;
    for (int c = 0; c < kChannelCount; ++c) {
        m_sectionPaths[c].Empty();
        // The previous section is formed from the candidates within 3 s of the latest one.
        if (candidates[c] && Together(candidates[c]->start, latest->start)) {
            m_sectionPaths[c] = candidates[c]->path;
            m_sectionEnd = candidates[c]->end;
        }
    }
    return 1;
}

void RecordStore::SelectRecording(const wchar_t* path)
{
    m_unnamedIndex = 0;
    const auto chosen = std::find_if(m_records.begin(), m_records.end(),
                                     [path](const _REC_CORE_INFO& r) { return SameTextNoCase(r.path, path); });
    // For a named recording, each channel shows its first record starting within 3 s of it, which
    // opens the chosen recording's whole section.
    if (chosen != m_records.end() && chosen->channel != kUnnamedClipChannel) {
        for (int c = 0; c < kChannelCount; ++c) {
            m_sectionPaths[c].Empty();
            for (const _REC_CORE_INFO* r : m_channelRecords[c]) {
                if (Together(r->start, chosen->start)) {
                    m_sectionPaths[c] = r->path;
                    m_sectionStart = r->start;
                    m_sectionEnd = r->end;
                    break;
                }
            }
        }
        return;
    }
    if (m_unnamedClips.empty())
        return;
    ClearSectionPaths();
    // m_unnamedIndex counts up to the clip's 1-based position. A path that matches no clip leaves
    // it at the clip count with every pane empty.
    for (const _REC_CORE_INFO& clip : m_unnamedClips) {
        ++m_unnamedIndex;
        if (SameTextNoCase(clip.path, path)) {
            m_sectionPaths[0] = clip.path;
            break;
        }
    }
}

float RecordStore::LocateTime(const ui::DateTimeValue& t)
{
    const _REC_CORE_INFO* candidates[kChannelCount] = {};
    const _REC_CORE_INFO* earliest = nullptr;
    for (int c = 0; c < kChannelCount; ++c) {
        m_sectionPaths[c].Empty();
        for (const _REC_CORE_INFO* r : m_channelRecords[c]) {
            // Each channel's candidate is its first record containing t, with both ends included.
            if (r->start <= t && t <= r->end) {
                candidates[c] = r;
                break;
            }
        }
        if (candidates[c] && (!earliest || candidates[c]->start < earliest->start))
            earliest = candidates[c];
    }
    if (!earliest)
        return -1.0f;
    // The section is the earliest candidate together with those within 3 s of it. Its start and
    // end come from the last channel that joins.
    for (int c = 0; c < kChannelCount; ++c) {
        if (!candidates[c] || !Together(candidates[c]->start, earliest->start))
            continue;
        m_sectionPaths[c] = candidates[c]->path;
        m_sectionStart = candidates[c]->start;
        m_sectionEnd = candidates[c]->end;
    }
    // The result is the fraction of the section elapsed at t. For a section of 100..400 s and t at
    // 175 s, the result is 0.25; a zero-length section gives 0.
    const std::int64_t length = SecondsBetween(m_sectionEnd, m_sectionStart);
    if (length == 0)
        return 0.0f;
    return static_cast<float>(static_cast<double>(SecondsBetween(t, m_sectionStart)) / static_cast<double>(length));
}

int RecordStore::Filter(int channel, const ui::DateTimeValue& start, const ui::DateTimeValue& end, int type)
{
    RecordList kept;
    // Filters the found records rather than m_records, so a new filter never narrows an earlier
    // one.
    const int count = FilterRecords(RecordFilter{channel, type, start, end}, m_foundRecords, &kept);
    // Only a non-empty result replaces m_records, and BuildSections then repoints the per-channel
    // lists into the new list.
    if (count > 0) {
        m_records = std::move(kept);
        BuildSections();
    }
    return count;
}

} // namespace kestrin
