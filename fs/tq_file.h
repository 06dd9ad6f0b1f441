// The file interface of the disk file system, in the manner of the C
// library's file functions: every reader of the vehicle disk goes through
// it. Paths name a recording by disk letter, partition, date, channel and
// times, or one of a partition's virtual files:
//   listing form  /mnt/idea0/2011-03-05/001/xxx_ch1_2011.03.05.08.00.00_2011.03.05.08.30.00_R_FF.tqv
//   summary form  /mnt/idea0/2011-03-05/001/08.00.00-08.30.00[R][@1c2][0].tqv
//   ".idx" in place of the extension reads the recording's TQII index part;
//   /mnt/idea0/DVRWorkDirectory, /mnt/dvr/idea0/log/log (device log and
//   GPS log: the same area), /mnt/idea0/player/<name>, /mnt/idea0/FreeUsedArea1.
// Every call runs between the instance's lock and unlock hooks, which must
// be re-entrant for the calling thread. Handles of an earlier
// initialisation answer as closed ones. Mounting, formatting and the
// partition table: fs/mount.h, fs/format.h, fs/partition_descriptor.h.
#pragma once

#include <cstdint>

namespace riri {

struct FileSystem;
struct TqHandle;

// With the flag set a search by time covers only the handle's partition.
void tq_set_fs_adapt(FileSystem& fs, int flag);

// mode "rb" reads; any other mode writes. Null on failure.
TqHandle* tq_fopen(FileSystem& fs, const char* path, const char* mode);
// Whole items delivered (bytes / size).
std::uint32_t tq_fread(FileSystem& fs, void* buffer, std::uint32_t size, std::uint32_t count, TqHandle* h);
// Whole items written.
std::uint32_t tq_fwrite(FileSystem& fs, const void* buffer, std::uint32_t size, std::uint32_t count,
                        TqHandle* h);
// whence 0 start, 1 current, 2 end: 0 or -1. A summary index opened for
// reading answers its position.
int tq_fseek(FileSystem& fs, TqHandle* h, std::int32_t offset, int whence);
// The position, or 0xFFFFFFFF for an invalid handle.
std::uint32_t tq_ftell(FileSystem& fs, TqHandle* h);
// 0, or -1 when the file layer's close failed. A handle that is no entry
// of the table is ignored.
int tq_fclose(FileSystem& fs, TqHandle* h);

// 0 when h is an entry of the table, else 11.
int tq_check_handle(FileSystem& fs, const TqHandle* h);
// Membership and the current generation: 0, else 11.
int tq_check_handle_full(FileSystem& fs, const TqHandle* h);

} // namespace riri
