// A recording file as a chain of clusters: the file state that a handle
// carries and the operations on it (place, read, write, seek, close).
// The handle table that owns these states is the file-system interface's.
#pragma once

#include "fs/dir_item.h"
#include "fs/packed_time.h"

#include <cstdint>

namespace riri {

struct FileSystem;
struct Driver;

enum class FileKind { Closed, Read, Write };

struct ClusterFile
{
    FileKind kind = FileKind::Closed;
    bool record_file = true;
    Driver* driver = nullptr;
    std::uint32_t first_cluster = 0; // 0: no file yet

    std::uint32_t cur_cluster = 0; // 0: none
    std::uint32_t cur_offset = 0;  // sectors into cur_cluster
    std::uint32_t up_cluster = 0;
    std::uint16_t cur_index = 0; // cur_cluster's place in the file
    DirItem item{};              // cur_cluster's directory item
    unsigned channel = 0;
    unsigned av = 0;
    unsigned record_type = 0;
    std::uint8_t image = 0;
    std::uint32_t available = 0; // sectors of cur_cluster that hold data

    // Writing: the furthest point written.
    std::uint32_t end_cluster = 0;
    std::uint32_t end_length = 0;
    std::uint16_t end_index = 0;
    PackedTime last_write_time = 0;
    PackedTime last_new_cluster_time = 0;
    bool continuation = false; // continues a recording split while it ran
    std::uint16_t index_sectors = 0;
    ClusterFile* linked = nullptr; // receives the same writes
};

// Places f at offset 0 of cluster c: 0 or the error of the item read.
int get_file_cur_clus(FileSystem& fs, ClusterFile& f, std::uint32_t c);
// 0 when c is the first cluster of a file; 6 otherwise or for an unknown
// partition; 11 for a handle not of the read kind.
int tq_file_goto_clus(FileSystem& fs, ClusterFile& f, std::uint16_t disk, std::uint32_t partition,
                      std::uint32_t c);

// 0; 3 read failure or no next cluster; 6 no current cluster. Past the end
// of the file the buffer is filled with 0xFF once.
int tq_file_read(FileSystem& fs, ClusterFile& f, void* buffer, std::uint32_t sectors);
// 0, or an error of _file_write (OR-ed with the linked handle's).
int tq_file_write(FileSystem& fs, ClusterFile& f, const void* data, std::uint32_t sectors);
// 0; 4 disk write failure; 11 not a write handle; errors of set_new_clus.
int _file_write(FileSystem& fs, ClusterFile& f, const void* data, std::uint32_t sectors);
// 0; 3 or 4 when no cluster is left; 5 when f's partition may not record.
int set_new_clus(FileSystem& fs, ClusterFile& f);

struct FileTimes
{
    PackedTime start;
    PackedTime end;
    std::uint32_t length_kb;
};
// 0, or 6 when f has no current cluster.
int file_times(FileSystem& fs, const ClusterFile& f, FileTimes* out);
// Sectors from the file's start; 0 with no current cluster.
std::uint32_t file_position(const ClusterFile& f);
// 0; 2 when p is beyond the file or its chain ends early.
int file_seek(FileSystem& fs, ClusterFile& f, std::uint32_t p);
// 0; 11 for a handle of no open kind.
int file_close(FileSystem& fs, ClusterFile& f);

// After a failed data write: the cluster is never written again.
void set_bad_clus(FileSystem& fs, Driver& d, std::uint32_t cluster);

} // namespace riri
