// Test disks whose recording ring has wrapped: the new lap has overwritten
// the head of the old one, and section 2 begins inside an old recording.
#pragma once

#include "tools/mkdisk/riri_image.h"

namespace mkdisk {

// Two partitions. Partition 0 has wrapped: its new lap (2013-05-17) ends
// 256 clusters before section 2, which begins inside a long recording of the
// old lap (2013-05-16) whose first cluster the new lap overwrote; a short
// recording lies between them, in the clusters due to be overwritten next;
// section 2 then holds whole recordings of channels 1 and 3. Partition 1
// has not wrapped: channels 0 to 3 over both days, one across midnight.
// same_channel: the partial recording is of channel 1 too, and the new lap
// wrote a channel-1 recording after that recording's first cluster.
DiskSpec wrapped_ring(bool same_channel);

} // namespace mkdisk
