// The pane layouts of config.ini: [DefaultChannel] DefaultChannel names the
// current layout ("Channel4" ...), whose section maps panes to channels
// (Win<n> = 1-based channel of pane n, 0 or missing for none). Read anew on
// every call.
#pragma once

#include "app/core/settings_source.h"

namespace kestrin {

constexpr int kMaxPanes = 16;
constexpr int kChannelCount = 16;

// The number after "Channel" in the layout's name, kept within 0..16
// (0 when there is no layout), as callers index 16-entry arrays with it.
int LayoutWindowCount(const SettingsSource& config);
// The 0-based channel of a 0-based pane; -1 when none, or when the setting
// names no channel 1..16.
int WindowChannel(const SettingsSource& config, int pane);
// The 0-based pane that shows a 0-based channel; -1 when none. The search
// stops at the first pane without a channel, so panes after a gap are hidden.
int ChannelWindow(const SettingsSource& config, int channel);

} // namespace kestrin
