/*
 * Resolves which channel each pane shows by reading the layout's name from [DefaultChannel], then
 * the Win<n> keys of the section with that name. Settings store 1-based numbers; these functions
 * take and return 0-based indexes.
 */
#include "app/core/pane_layout.h"

#include <algorithm>
#include <cwchar>

namespace kestrin {

namespace {

ui::WideString LayoutName(const SettingsSource& config)
{
    return config.GetString(L"DefaultChannel", L"DefaultChannel", L"");
}

ui::WideString PaneKey(int pane_number)
{
    ui::WideString key;
    key.Format(L"Win%d", pane_number);
    return key;
}

} // namespace

int LayoutWindowCount(const SettingsSource& config)
{
    const ui::WideString name = LayoutName(config);
    // For "Channel4", wcstol reads from index 7 and gets 4. A plain "Channel" returns 0 before
    // parsing, trailing non-digits give 0, and "Channel99" clamps to 16.
    constexpr int kPrefixLength = 7; // "Channel"; the prefix itself is not checked
    if (name.GetLength() <= kPrefixLength)
        return 0;
    const long count = std::wcstol(name.c_str() + kPrefixLength, nullptr, 10);
    return static_cast<int>(std::clamp<long>(count, 0, kMaxPanes));
}

int WindowChannel(const SettingsSource& config, int pane)
{
    // Pane 0 reads Win1. A stored 5 returns channel 4, while 0, a missing key or 17 return -1.
    const int channel = config.GetInt(LayoutName(config), PaneKey(pane + 1), 0);
    return channel >= 1 && channel <= kChannelCount ? channel - 1 : -1;
}

int ChannelWindow(const SettingsSource& config, int channel)
{
    const ui::WideString name = LayoutName(config);
    for (int n = 1; n <= kMaxPanes; ++n) {
        const int shown = config.GetInt(name, PaneKey(n), 0);
        // Channel 2 matches a stored 3, and Win<n> gives pane n-1.
        if (shown == channel + 1)
            return n - 1;
        if (shown == 0)
            break;
    }
    return -1;
}

} // namespace kestrin
