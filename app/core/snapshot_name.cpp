/*
 * Builds snapshot file names from channel, recording and time, and picks the first free numbered
 * variant through a caller-supplied existence test.
 */
#include "app/core/snapshot_name.h"

namespace kestrin {

namespace {

ui::WideString FileTitle(const ui::WideString& path)
{
    // Takes the later of the last backslash and the last slash, so "D:\rec/a.b.tqv" gives "a.b".
    const int slash =
        path.ReverseFind(L'\\') > path.ReverseFind(L'/') ? path.ReverseFind(L'\\') : path.ReverseFind(L'/');
    const ui::WideString file = path.Mid(slash + 1);
    const int dot = file.ReverseFind(L'.');
    return dot < 0 ? file : file.Left(dot);
}

} // namespace

ui::WideString SnapshotBaseName(int channel, const ui::WideString& recording, bool from_vehicle_disk,
                                const SnapshotTime& time)
{
    ui::WideString name;
    name.Format(L"CHN%d_", channel + 1);
    // A vehicle-disk name has nothing between the two underscores: channel 2 gives "CHN3__"
    // followed by the stamp.
    if (!from_vehicle_disk)
        name += FileTitle(recording);
    name.AppendFormat(L"_%4.4d%2.2d%2.2d%2.2d%2.2d%2.2d", time.year, time.month, time.day, time.hour,
                      time.minute, time.second);
    return name;
}

ui::WideString MakeUniqueSnapshotName(const ui::WideString& base,
                                      const std::function<bool(const ui::WideString&)>& exists)
{
    const ui::WideString first = base + L".BMP";
    if (!exists(first))
        return first;
    // exists is called at most nine times in all.
    for (int n = 2; n <= 9; ++n) {
        ui::WideString candidate;
        candidate.Format(L"%s(%d).BMP", base.c_str(), n);
        if (!exists(candidate))
            return candidate;
    }
    return first;
}

} // namespace kestrin
