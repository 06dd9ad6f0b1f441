/*
 * Reads and writes a recording file as a chain of clusters. Data sectors move straight between the
 * caller's buffer and the disk in runs, bypassing the buffer cache, while each cluster's directory
 * item records its place in the file, its links and how many sectors hold data. A position is
 * cur_index * sectors-per-cluster + cur_offset. Writing past the furthest written cluster asks
 * set_new_clus for a fresh cluster, links it behind the previous one and updates the file's first
 * directory item. A handle with a linked handle passes the same writes, seeks and close on to it.
 */
#include "fs/cluster_file.h"

#include "fs/buffer_cache.h"
#include "fs/cluster_nav.h"
#include "fs/disk_layout.h"
#include "fs/driver_table.h"
#include "fs/file_system.h"
#include "fs/fs_result.h"
#include "fs/index_item.h"
#include "fs/recording_ring.h"
#include "fs/sys_services.h"

#include <algorithm>
#include <cstring>

namespace riri {
namespace {

constexpr int kFsSeekBeyond = 2;
constexpr int kFsNoCurrentCluster = 6;
// The raw transfer count is 16 bits, so 600 sectors go as runs of 256, 256 and 88.
constexpr std::uint32_t kTransferRun = 256;

bool is_last_cluster(const DirItem& item)
{
    // A cluster whose down link is empty or still marked as being written ends the chain.
    return item.down_cluster_no == 0 || item.down_cluster_no == kClusterBeingWritten;
}

std::uint32_t sectors_available(const Driver& d, const DirItem& item)
{
    // Only an ending cluster with a recorded end length holds less than a full cluster: with 64
    // sectors per cluster and end_length 10, 10 are readable; with end_length 0 the whole 64
    // count.
    return is_last_cluster(item) && item.end_length != 0
               ? std::min<std::uint32_t>(item.end_length, d.pdp.sec_pre_clus)
               : d.pdp.sec_pre_clus;
}

std::uint64_t data_sector(const ClusterFile& f)
{
    const Driver& d = *f.driver;
    // With data_off 1000, 64 sectors per cluster, cluster 3 and offset 5, sector 1197 is handed to
    // driver_sector.
    return driver_sector(d, d.pdp.data_off + static_cast<std::uint64_t>(f.cur_cluster) * d.pdp.sec_pre_clus +
                                f.cur_offset);
}

// Whole sectors at the current position, in runs the raw layer takes.
bool transfer(FileSystem& fs, const ClusterFile& f, std::uint8_t* buffer, std::uint32_t sectors, bool write)
{
    const std::uint64_t first = data_sector(f);
    // The disk number is used as a DeviceId whose type half is 0.
    const std::uint16_t disk = driver_disk(*f.driver);
    for (std::uint32_t done = 0; done < sectors; done += kTransferRun) {
        const auto n = static_cast<std::uint16_t>(std::min(kTransferRun, sectors - done));
        std::uint8_t* at = buffer + static_cast<std::size_t>(done) * kSectorSize;
        const int error =
            write ? bwrite_multi(fs, disk, n, first + done, at) : bread_multi(fs, disk, n, first + done, at);
        // Runs already transferred stay done; the caller only learns that the whole transfer
        // failed.
        if (error != 0)
            return false;
    }
    return true;
}

std::uint32_t position_of(const ClusterFile& f, std::uint32_t index, std::uint32_t offset)
{
    // Index 2, offset 5 and 64 sectors per cluster give position 133.
    return index * f.driver->pdp.sec_pre_clus + offset;
}

void time_check(FileSystem& fs, ClusterFile& f, PackedTime now)
{
    // The file-system-wide file_counter restarts whenever a write lands at a different time than
    // the partition's last recorded end time.
    if (now != f.driver->pdp.end_time1)
        fs.file_counter = 0;
    f.driver->pdp.end_time1 = now;
    f.last_write_time = now;
}

int move_to_next_cluster(FileSystem& fs, ClusterFile& f)
{
    // At the furthest cluster of the file there is no next cluster yet, so one is allocated; after
    // a seek back, the existing chain is followed.
    if (f.cur_index == f.end_index)
        return set_new_clus(fs, f);
    std::uint32_t next = 0;
    int result = get_next_clus_no(fs, *f.driver, kNextOfFile, f.cur_cluster, 0, &next, f.channel);
    if (result != kFsOk) {
        fs_trace(fs,
                 "Error %d : get_next_clus_no(pfile->pdp,DOWN_CLUS,pfile->cur_cluster ,0, "
                 "&ret_clus,pfile->channel)\n",
                 result);
        return result;
    }
    result = get_file_cur_clus(fs, f, next);
    if (result != kFsOk)
        fs_trace(fs, "Error %d : get_file_cur_clus(handle, ret_clus)\n", result);
    return result;
}

// Writes the sectors that fit at the current position; 4 marks the cluster bad.
int write_here(FileSystem& fs, ClusterFile& f, const std::uint8_t* data, std::uint32_t sectors)
{
    // A write of zero sectors never touches the disk.
    if (sectors != 0 && !transfer(fs, f, const_cast<std::uint8_t*>(data), sectors, true)) {
        set_bad_clus(fs, *f.driver, f.cur_cluster);
        return kFsNoBuffer;
    }
    // The offset advances only after a successful transfer.
    f.cur_offset += sectors;
    return kFsOk;
}

} // namespace

int get_file_cur_clus(FileSystem& fs, ClusterFile& f, std::uint32_t c)
{
    DirItem item;
    // On a failed item read f is left unchanged.
    const int result = get_dir_item_info(fs, *f.driver, c, &item);
    if (result != kFsOk)
        return result;
    f.cur_cluster = c;
    f.cur_offset = 0;
    f.item = item;
    f.channel = dir_item_channel(item);
    f.av = dir_item_av(item);
    f.record_type = dir_item_record_type(item);
    f.image = item.image;
    f.first_cluster = item.first_cluster_no;
    // The first cluster has no predecessor and index 0; any other cluster's index is taken from
    // its item's item_num.
    const bool is_first = item.first_cluster_no == c;
    f.up_cluster = is_first ? 0 : item.up_cluster;
    f.cur_index = is_first ? 0 : item.item_num;
    // For a write handle on a cluster that already has a down link, the stored end length is
    // replaced by the handle's, so available is computed from what this writer has written.
    if (f.kind == FileKind::Write && item.down_cluster_no != 0)
        f.item.end_length = static_cast<std::uint16_t>(f.end_length);
    f.available = sectors_available(*f.driver, f.item);
    return kFsOk;
}

int tq_file_goto_clus(FileSystem& fs, ClusterFile& f, std::uint16_t disk, std::uint32_t partition,
                      std::uint32_t c)
{
    if (f.kind != FileKind::Read) {
        fs_trace(fs, "Invalid file read handle!!!!!\n");
        return kFsOtherFile;
    }
    Driver* d = get_pdp(fs, disk, partition);
    if (!d) {
        fs_trace(fs, "get_pdp failed !!!!!\n");
        return kFsNoCurrentCluster;
    }
    f.driver = d;
    // f is moved to c before the first-cluster test, so on that error it is still placed there.
    const int result = get_file_cur_clus(fs, f, c);
    if (result != kFsOk)
        return result;
    if (f.first_cluster != c) {
        fs_trace(fs, "WARNING!!! tq_file_goto_clus() first_cluster:%d, clus:%d\n",
                 static_cast<int>(f.first_cluster), static_cast<int>(c));
        return kFsNoCurrentCluster;
    }
    return kFsOk;
}

int tq_file_read(FileSystem& fs, ClusterFile& f, void* buffer, std::uint32_t n)
{
    if (n == 0)
        fs_trace(fs, "tq_file_read sec_num == 0\n");
    if (f.cur_cluster == 0 || !f.driver)
        return kFsNoCurrentCluster;
    auto* out = static_cast<std::uint8_t*>(buffer);
    for (;;) {
        const std::uint32_t avail = f.available;
        // The sum is taken in 64 bits so a large n cannot wrap and pass the test.
        if (f.cur_offset + static_cast<std::uint64_t>(n) <= avail) {
            if (!transfer(fs, f, out, n, false))
                return kFsNotFound;
            f.cur_offset += n;
            return kFsOk;
        }
        if (avail < f.cur_offset) {
            fs_trace(fs, "tq_file_read error, channel %d, cur_cluster%u, cur_offset%u, remain_sec%u\n",
                     static_cast<int>(f.channel), f.cur_cluster, f.cur_offset, n);
            return kFsNotFound;
        }
        // rem is what is left in this cluster. With 64 available, offset 60 and n 10, rem is 4.
        const std::uint32_t rem = avail - f.cur_offset;
        if (rem > 0) {
            if (!transfer(fs, f, out, rem, false))
                return kFsNotFound;
            // In that example, on the last cluster the remaining 6 sectors become 0xFF and the
            // offset stops at 64, so the call still succeeds.
            if (is_last_cluster(f.item)) {
                f.cur_offset += rem;
                std::memset(out + static_cast<std::size_t>(rem) * kSectorSize, 0xFF,
                            static_cast<std::size_t>(n - rem) * kSectorSize);
                return kFsOk;
            }
            out += static_cast<std::size_t>(rem) * kSectorSize;
            n -= rem;
        }
        std::uint32_t next = 0;
        // Otherwise the read continues at offset 0 of the next cluster in the chain, with out and
        // n already moved past what was read.
        int result = next_cluster(fs, *f.driver, kNextOfFile, f.cur_cluster, 0, &next, f.channel);
        if (result == kFsOk)
            result = get_file_cur_clus(fs, f, next);
        if (result != kFsOk)
            return result;
        // A next cluster with no data ends the read successfully, and the rest of the buffer is
        // left as it was.
        if (f.available == 0)
            return kFsOk;
    }
}

int tq_file_write(FileSystem& fs, ClusterFile& f, const void* data, std::uint32_t sectors)
{
    int result = _file_write(fs, f, data, sectors);
    // The linked handle is written even when f failed, and the two codes are OR-ed, so a mixed
    // result need not be one of the listed codes.
    if (f.linked)
        result |= _file_write(fs, *f.linked, data, sectors);
    return result;
}

int _file_write(FileSystem& fs, ClusterFile& f, const void* data, std::uint32_t n)
{
    if (n == 0)
        fs_trace(fs, "_file_write sec_num == 0\n");
    if (f.kind != FileKind::Write || !f.driver) {
        fs_trace(fs, "Invalid file write handle %x, flag %d!!!!!\n", static_cast<unsigned>(f.first_cluster),
                 static_cast<int>(f.kind));
        return kFsOtherFile;
    }
    PackedTime now;
    sys_get_time(fs, &now);
    // A file without a first cluster gets one on its first write; later writes update the time
    // instead.
    if (f.first_cluster != 0) {
        time_check(fs, f, now);
    } else {
        const int result = set_new_clus(fs, f);
        if (result != kFsOk) {
            fs_trace(fs, "Error %d : set_new_clus(handle)\n", result);
            return result;
        }
        // The close writes this as the file's end even when no second write comes.
        f.last_write_time = now;
    }
    const Driver& d = *f.driver;
    const std::uint32_t spc = d.pdp.sec_pre_clus;
    const auto* in = static_cast<const std::uint8_t*>(data);
    // Data that would overflow the cluster is split. With 64 sectors per cluster, offset 60 and n
    // 10, 4 sectors fill this cluster and 6 go to the next one, leaving offset 6.
    while (f.cur_offset + static_cast<std::uint64_t>(n) > spc) {
        // At offset 64, part is 0: nothing is written and the loop only moves on, so a full
        // cluster is left only when more data comes.
        const std::uint32_t part = spc - f.cur_offset;
        int result = write_here(fs, f, in, part);
        if (result != kFsOk)
            return result;
        in += static_cast<std::size_t>(part) * kSectorSize;
        n -= part;
        result = move_to_next_cluster(fs, f);
        if (result != kFsOk) {
            fs_trace(fs, "Error %d : _file_write(handle, pbuf, sec_num)\n", result);
            return result;
        }
    }
    const int result = write_here(fs, f, in, n);
    if (result != kFsOk)
        return result;
    // The end moves only forward, so writing after a seek back inside the file keeps the furthest
    // point.
    if (position_of(f, f.cur_index, f.cur_offset) > position_of(f, f.end_index, f.end_length)) {
        f.end_cluster = f.cur_cluster;
        f.end_length = f.cur_offset;
        f.end_index = f.cur_index;
    }
    // Record files get their current cluster's end time and the first item's end fields refreshed
    // on every write.
    if (f.record_file) {
        set_dir_item_end_time(fs, d, f.cur_cluster, now, false);
        set_dir_first_item(fs, d, f.first_cluster, static_cast<std::uint16_t>(f.end_length), f.end_index, now,
                           false);
    }
    return kFsOk;
}

int set_new_clus(FileSystem& fs, ClusterFile& f)
{
    Driver& d = *f.driver;
    // No cluster is given on a partition other than the work driver, one with an error flag, or
    // when the file's end lies past the partition's current cluster.
    if (!is_work_driver(fs, d) || d.pdp.error_flag != 0 || f.end_cluster > d.pdp.current_cluster)
        return kFsBeyondTotal;
    std::uint32_t fresh = 0;
    // The fresh cluster is searched after the partition's current cluster for any channel.
    int result = get_next_clus_no(fs, d, kNextToWrite, d.pdp.current_cluster, 0, &fresh, kAnyChannel);
    if (result != kFsOk) {
        fs_trace(fs, "DISK OVER\n");
        return result;
    }
    if (d.pdp.close_state != 0) {
        d.pdp.close_state = 0; // from now on a power loss shows at mount
        save_pdp(fs, d);
    }
    PackedTime now;
    sys_get_time(fs, &now);
    // The old cluster becomes the new one's predecessor, and from here f already points at the
    // fresh cluster even if a later step fails.
    const std::uint32_t previous = f.cur_cluster;
    f.up_cluster = previous;
    f.cur_cluster = fresh;
    f.cur_offset = 0;
    NewClusterInfo info{};
    std::uint8_t index_flag;
    if (f.first_cluster != 0) {
        // A continuation cluster gets the next index, and the previous cluster is closed with an
        // end time and a down link to the fresh one.
        set_dir_item_end_time(fs, d, previous, now, false);
        set_dir_item_down_clus(fs, d, previous, fresh, true);
        info.dir_flag = kDirContinuation;
        index_flag = kIndexFree;
        ++f.cur_index;
    } else {
        // The file's first cluster gets index 0 and start flags that depend on whether the file
        // continues a split recording.
        f.first_cluster = fresh;
        f.cur_index = 0;
        info.dir_flag = f.continuation ? kDirSplitFileStart : kDirFileStart;
        index_flag = f.continuation ? kIndexSplitStart : kIndexFileStart;
    }
    info.channel = f.channel;
    info.av = f.av;
    info.record_type = f.record_type;
    info.image = f.image;
    info.index_in_file = f.cur_index;
    info.index_sectors = f.index_sectors;
    info.up_cluster = f.up_cluster;
    info.first_cluster_no = f.first_cluster;
    init_dir_item(fs, info, &f.item);
    // The directory item is written before the index item; available is reset to a full cluster
    // only if both succeed.
    result = write_dir_item(fs, d, fresh, f.item, true);
    if (result == kFsOk)
        result = set_index_item_info(fs, d, fresh, make_index_item(f.channel, index_flag), false);
    if (result != kFsOk)
        return result;
    f.available = d.pdp.sec_pre_clus;
    // The ring is advanced and the time stored whatever this update returns, and its result
    // becomes the call's result.
    result = set_dir_first_item(fs, d, f.first_cluster, static_cast<std::uint16_t>(f.end_length), f.end_index,
                                f.item.end_time, false);
    advance_ring(fs, d, fresh);
    f.last_new_cluster_time = now;
    return result;
}

int file_times(FileSystem& fs, const ClusterFile& f, FileTimes* out)
{
    if (f.cur_cluster == 0 || !f.driver)
        return kFsNoCurrentCluster;
    DirItem first;
    const int result = get_dir_item_info(fs, *f.driver, f.first_cluster, &first);
    if (result != kFsOk)
        return result;
    out->start = first.start_time;
    out->end = first.end_time;
    const std::uint64_t spc = f.driver->pdp.sec_pre_clus;
    // A write handle measures its in-memory end; a read handle uses the totals kept in the first
    // directory item.
    const std::uint64_t sectors = f.kind == FileKind::Write ? f.end_index * spc + f.end_length
                                                            : first.item_num * spc + first.end_length;
    // The sector count is halved: end_index 2, end_length 10 and 64 sectors per cluster give 138
    // sectors and 69.
    out->length_kb = static_cast<std::uint32_t>(sectors / 2);
    return kFsOk;
}

std::uint32_t file_position(const ClusterFile& f)
{
    return f.cur_cluster == 0 || !f.driver ? 0 : position_of(f, f.cur_index, f.cur_offset);
}

int file_seek(FileSystem& fs, ClusterFile& f, std::uint32_t p)
{
    if (!f.driver || f.first_cluster == 0)
        return kFsSeekBeyond;
    // The linked handle is moved first, and its failure stops f from moving.
    if (f.linked) {
        const int result = file_seek(fs, *f.linked, p);
        if (result != kFsOk)
            return result;
    }
    const std::uint64_t spc = f.driver->pdp.sec_pre_clus;
    std::uint64_t length;
    if (f.kind == FileKind::Write) {
        length = f.end_index * spc + f.end_length;
    } else {
        DirItem first;
        if (get_dir_item_info(fs, *f.driver, f.first_cluster, &first) != kFsOk)
            return kFsSeekBeyond;
        length = first.item_num * spc + first.end_length;
    }
    if (p > length)
        return kFsSeekBeyond;
    // A position on a cluster boundary stays at the end of the earlier cluster.
    const std::uint64_t k = p == 0 ? 0 : (p - 1) / spc;
    const std::uint64_t offset = p == 0 ? 0 : p - k * spc;
    std::uint32_t cluster = f.first_cluster;
    // The chain is walked k links from the first cluster; a broken link fails the seek before f
    // moves.
    for (std::uint64_t i = 0; i < k; ++i) {
        std::uint32_t next = 0;
        if (next_cluster(fs, *f.driver, kNextOfFile, cluster, 0, &next, f.channel) != kFsOk)
            return kFsSeekBeyond;
        cluster = next;
    }
    if (get_file_cur_clus(fs, f, cluster) != kFsOk)
        return kFsSeekBeyond;
    // Set after get_file_cur_clus, which resets the offset to 0.
    f.cur_offset = static_cast<std::uint32_t>(offset);
    return kFsOk;
}

int file_close(FileSystem& fs, ClusterFile& f)
{
    if (f.kind == FileKind::Read) {
        f.kind = FileKind::Closed;
        return kFsOk;
    }
    if (f.kind != FileKind::Write) {
        fs_trace(fs, "Not a active file handle!!!!!\n");
        return kFsOtherFile;
    }
    // The handle counts as closed before the directory items are written, so a second close
    // reports the wrong kind.
    f.kind = FileKind::Closed;
    if (f.record_file && f.first_cluster != 0) {
        const auto end_length = static_cast<std::uint16_t>(f.end_length);
        // The last written cluster gets the final end time and length, and the first item gets the
        // file totals, both with the last argument set to true.
        set_dir_last_item(fs, *f.driver, f.end_cluster, f.last_write_time, end_length, true);
        set_dir_first_item(fs, *f.driver, f.first_cluster, end_length, f.end_index, f.last_write_time, true);
    }
    if (f.linked) {
        // The linked handle's close result is not reported, and the link is dropped.
        file_close(fs, *f.linked);
        f.linked = nullptr;
    }
    return kFsOk;
}

void set_bad_clus(FileSystem& fs, Driver& d, std::uint32_t cluster)
{
    fs_trace(fs, "set bad clus : dev %d, clus %d\n", static_cast<int>(d.pdp.disk_number),
             static_cast<int>(cluster));
    std::uint8_t item = 0;
    // A cluster whose index item cannot be read, or that is already reserved, is left alone, so
    // e_clus counts each bad cluster once.
    if (get_index_item(fs, d, cluster, &item) != kFsOk || index_item_flag(item) == kIndexReserved)
        return;
    ++d.pdp.e_clus;
    save_pdp(fs, d);
    // The cluster keeps its channel but is marked reserved.
    set_index_item_info(fs, d, cluster, make_index_item(index_item_channel(item), kIndexReserved), true);
}

} // namespace riri
