// The channel shown in each pane of the six layouts, as the Window page
// holds them from opening to OK: entries "Channel<n>-Win<i>" (n the pane
// count of the layout, i the 1-based pane) to the 1-based channel.
#pragma once

#include "app/dialogs/config/config_store.h"
#include "platform/ui/wide_string.h"

#include <vector>

namespace kestrin {

class PaneChannels
{
  public:
    struct Entry
    {
        ui::WideString key;
        int channel;
    };

    // 0 when the pane has no entry.
    int Get(int panes, int pane) const;
    void Set(int panes, int pane, int channel);
    // In the order the entries were first set.
    const std::vector<Entry>& Entries() const { return entries_; }

  private:
    std::vector<Entry> entries_;
};

// "Channel<n>", the section and the DefaultChannel value of a layout.
ui::WideString LayoutName(int panes);
// The pane count of a layout's name; 0 when it names none of the six.
int LayoutOfName(const ui::WideString& name);

// Reads [Channel<n>] Win1..Win<n> into the entries; false at the first
// pane without a channel (0 or missing), keeping the entries read so far.
bool LoadLayout(const SettingsSource& config, int panes, PaneChannels& channels);

struct SharedChannel
{
    int first = 0, second = 0; // 1-based panes; 0 when no two panes share one
};
// The first pair of panes i < j of the layout that show the same channel.
// A pane without a channel shares none.
SharedChannel FindSharedChannel(const PaneChannels& channels, int panes);
// The text of the box about a shared channel: the language's template with
// its placeholders filled in order by the pane count and the two panes, as
// plain numbers; nothing else of the text is read as a directive.
ui::WideString SharedChannelText(const ui::WideString& text, int panes, const SharedChannel& shared);

// Whether the main window must replay after OK: the stored layout is the
// chosen one and a pane of it now shows another channel than config.ini
// says, or another layout is chosen. False when config.ini names none of the
// six layouts or none is chosen (`chosen_panes` 0).
bool IsLayoutChanged(const SettingsSource& config, int chosen_panes, const PaneChannels& channels);

// Writes every entry into its section, then the chosen layout as
// [DefaultChannel] DefaultChannel; with none chosen that stays as it was.
void WriteLayouts(ConfigStore& config, const PaneChannels& channels, int chosen_panes);

} // namespace kestrin
