// Names of the player's snapshots: "CHN<channel>_<recording>_<stamp>.BMP" in
// the picture folder, made unique with "(2)" .. "(9)".
#pragma once

#include "platform/ui/wide_string.h"

#include <functional>

namespace kestrin {

struct SnapshotTime
{
    int year, month, day, hour, minute, second;
};

// The name without ".BMP": "CHN%d_" with the 1-based channel, the PC
// recording's file name without its extension (nothing for a vehicle-disk
// recording), then "_YYYYMMDDhhmmss".
ui::WideString SnapshotBaseName(int channel, const ui::WideString& recording, bool from_vehicle_disk,
                                const SnapshotTime& time);

// The first of base.BMP, base(2).BMP .. base(9).BMP that does not exist;
// base.BMP again when all nine do.
ui::WideString MakeUniqueSnapshotName(const ui::WideString& base,
                                      const std::function<bool(const ui::WideString&)>& exists);

} // namespace kestrin
