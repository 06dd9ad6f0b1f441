/*
 * Keeps the pane channels of all layouts as one flat list of keyed entries and moves them between
 * that list and config.ini. Keys take the form Channel<n>-Win<i>. LoadLayout reads section
 * Channel<n>, keys Win<i>, into the list, and WriteLayouts splits each key back at the dash into
 * section and key. FindSharedChannel and IsLayoutChanged compare the entries of one layout, the
 * latter against a fresh load from config.ini.
 */
#include "app/dialogs/config/pane_channels.h"

#include "app/dialogs/config/layout_diagram.h"
#include "platform/ui/text_placeholders.h"

#include <string>

namespace kestrin {

namespace {

constexpr const wchar_t* kDefaultSection = L"DefaultChannel";

// PaneKey(4, 2) is "Channel4-Win2".
ui::WideString PaneKey(int panes, int pane)
{
    ui::WideString key;
    key.Format(L"Channel%d-Win%d", panes, pane);
    return key;
}

ui::WideString WinKey(int pane)
{
    ui::WideString key;
    key.Format(L"Win%d", pane);
    return key;
}

} // namespace

int PaneChannels::Get(int panes, int pane) const
{
    const ui::WideString key = PaneKey(panes, pane);
    for (const Entry& entry : entries_)
        if (entry.key == key)
            return entry.channel;
    return 0;
}

void PaneChannels::Set(int panes, int pane, int channel)
{
    const ui::WideString key = PaneKey(panes, pane);
    for (Entry& entry : entries_)
        if (entry.key == key) {
            entry.channel = channel;
            return;
        }
    // A new key is appended, keeping Entries in first-set order. An existing key is overwritten in
    // place, so no key appears twice.
    entries_.push_back(Entry{key, channel});
}

ui::WideString LayoutName(int panes)
{
    ui::WideString name;
    name.Format(L"Channel%d", panes);
    return name;
}

int LayoutOfName(const ui::WideString& name)
{
    for (int panes : kLayoutPaneCounts)
        if (name == LayoutName(panes))
            return panes;
    return 0;
}

bool LoadLayout(const SettingsSource& config, int panes, PaneChannels& channels)
{
    const ui::WideString section = LayoutName(panes);
    for (int pane = 1; pane <= panes; ++pane) {
        const int channel = config.GetInt(section, WinKey(pane), 0);
        // 0 is also the default, so a missing key and a stored 0 both stop the load.
        if (channel == 0)
            return false;
        channels.Set(panes, pane, channel);
    }
    return true;
}

SharedChannel FindSharedChannel(const PaneChannels& channels, int panes)
{
    for (int i = 1; i <= panes; ++i) {
        const int channel = channels.Get(panes, i);
        if (channel == 0)
            continue;
        // Only panes after i are tried, so each pair is tested once and the lowest i, then the
        // lowest j, wins.
        for (int j = i + 1; j <= panes; ++j)
            if (channels.Get(panes, j) == channel)
                return SharedChannel{i, j};
    }
    return SharedChannel{};
}

ui::WideString SharedChannelText(const ui::WideString& text, int panes, const SharedChannel& shared)
{
    const std::wstring n = std::to_wstring(panes), i = std::to_wstring(shared.first),
                       j = std::to_wstring(shared.second);
    return ui::WideString(ui::FillPlaceholders(text.c_str(), {n, i, j}).c_str());
}

bool IsLayoutChanged(const SettingsSource& config, int chosen_panes, const PaneChannels& channels)
{
    const int stored = LayoutOfName(config.GetString(kDefaultSection, kDefaultSection, L""));
    if (stored == 0 || chosen_panes == 0)
        return false;
    if (chosen_panes != stored)
        return true;
    PaneChannels saved;
    // The load's result is not checked. A pane it could not read stays 0 in `saved`, which then
    // differs from any channel set in `channels`.
    LoadLayout(config, stored, saved);
    for (int pane = 1; pane <= stored; ++pane)
        if (saved.Get(stored, pane) != channels.Get(stored, pane))
            return true;
    return false;
}

void WriteLayouts(ConfigStore& config, const PaneChannels& channels, int chosen_panes)
{
    for (const PaneChannels::Entry& entry : channels.Entries()) {
        // "Channel4-Win2" splits into section "Channel4" and key "Win2". Entries are created only
        // through Set and so through PaneKey, which means the dash is always present.
        const int dash = entry.key.Find(L'-');
        ui::WideString value;
        value.Format(L"%d", entry.channel);
        config.Write(value, entry.key.Left(dash), entry.key.Mid(dash + 1));
    }
    if (chosen_panes != 0)
        config.Write(LayoutName(chosen_panes), kDefaultSection, kDefaultSection);
}

} // namespace kestrin
