// Result codes of the file system's operations (0 is success).
#pragma once

namespace riri {

constexpr int kFsOk = 0;
constexpr int kFsBadArgument = 1;
constexpr int kFsWriteFailed = 2; // a sector of a mirrored key pair was not written
constexpr int kFsNotFound = 3;    // nothing in range ("DISK OVER" for the writer)
constexpr int kFsNoBuffer = 4;    // DISK_NO_BUFFER
constexpr int kFsBeyondTotal = 5; // cluster above total_clus
constexpr int kFsNoUsableDriver = 7;
constexpr int kFsOtherFile = 11; // the channel's next cluster starts another file
constexpr int kFsNoIndexArea = 13;

} // namespace riri
