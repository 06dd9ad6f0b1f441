/*
 * Keeps a fixed array of sector buffers for metadata. Each buffer is found by device and block
 * through 256 hash chains, and all buffers sit on one circular list that getblk scans from its
 * head for a buffer nobody holds. A caller gets a held buffer from getblk or bread, may mark it
 * dirty, and must return it with brelse. Dirty data reaches the disk only through bwrite, the sync
 * calls, or when getblk takes the buffer for another block. Multi-sector transfers go straight to
 * the device and refresh any cached copies they overwrite, and mirrored key sectors are read and
 * written as pairs kept equal.
 */
#include "fs/buffer_cache.h"

#include "fs/disk_error.h"
#include "fs/disk_layout.h"
#include "fs/file_system.h"
#include "fs/fs_result.h"
#include "fs/raw_disk.h"

#include <cstring>

namespace riri {
namespace {

BufferHead*& chain_of(BufferCache& c, std::uint64_t block)
{
    // The device is not part of the hash, so the same block number on two disks shares a chain;
    // block 0x1234 lands on chain 0x34.
    return c.chains[block & 0xFF];
}

void hash_unlink(BufferCache& c, BufferHead* bh)
{
    // A buffer at the front of its chain has no hash_prev; the chain check also covers buffers
    // that were never linked, such as those fresh from buffer_init, so their chain is left alone.
    if (bh->hash_prev)
        bh->hash_prev->hash_next = bh->hash_next;
    else if (chain_of(c, bh->blocknr) == bh)
        chain_of(c, bh->blocknr) = bh->hash_next;
    if (bh->hash_next)
        bh->hash_next->hash_prev = bh->hash_prev;
    bh->hash_prev = bh->hash_next = nullptr;
}

void hash_link_head(BufferCache& c, BufferHead* bh)
{
    BufferHead*& chain = chain_of(c, bh->blocknr);
    bh->hash_prev = nullptr;
    bh->hash_next = chain;
    if (chain)
        chain->hash_prev = bh;
    chain = bh;
}

void list_unlink(BufferCache& c, BufferHead* bh)
{
    if (c.list_head == bh)
        c.list_head = bh->list_next == bh ? nullptr : bh->list_next;
    bh->list_prev->list_next = bh->list_next;
    bh->list_next->list_prev = bh->list_prev;
    // An unlinked buffer points at itself, so it forms a one-member ring until it is linked again.
    bh->list_prev = bh->list_next = bh;
}

// The tail is just before the head of the circular list.
void list_link_tail(BufferCache& c, BufferHead* bh)
{
    if (!c.list_head) {
        bh->list_prev = bh->list_next = bh;
        c.list_head = bh;
        return;
    }
    BufferHead* head = c.list_head;
    bh->list_next = head;
    bh->list_prev = head->list_prev;
    head->list_prev->list_next = bh;
    head->list_prev = bh;
}

BufferHead* find_block(BufferCache& c, DeviceId dev, std::uint64_t block)
{
    for (BufferHead* bh = chain_of(c, block); bh; bh = bh->hash_next)
        if (bh->dev == dev && bh->blocknr == block)
            return bh;
    return nullptr;
}

// Hits never move a buffer, and only a buffer taken for another block goes to the tail, so this
// picks the unheld buffer assigned longest ago. Null when every buffer is held.
BufferHead* first_unheld(BufferCache& c)
{
    BufferHead* bh = c.list_head;
    if (!bh)
        return nullptr;
    do {
        if (bh->count == 0)
            return bh;
        bh = bh->list_next;
    } while (bh != c.list_head);
    return nullptr;
}

int read_failure_code(int error)
{
    // Only the device's own I/O error keeps its code; any other failure is reported as a read
    // failure.
    return error == kDiskIoError ? kDiskErrorIo : kDiskErrorRead;
}
int write_failure_code(int error)
{
    return error == kDiskIoError ? kDiskErrorIo : kDiskErrorWrite;
}

void report_read_failure(FileSystem& fs, DeviceId dev, std::uint64_t block, int error, bool report)
{
    const int code = read_failure_code(error);
    // An I/O error is reported even by the quiet readers.
    if (report || code == kDiskErrorIo)
        report_disk_error(fs, device_disk(dev), block, code);
}

bool is_magic_sector_without_magic(const BufferHead* bh)
{
    return bh->blocknr == kMagicSector && std::memcmp(bh->data, kDiskMagic, sizeof kDiskMagic) != 0;
}

int read_multi(FileSystem& fs, DeviceId dev, std::uint16_t count, std::uint64_t block, void* to, bool report)
{
    const int error = device_read(fs, dev, count, block, to);
    if (error != 0)
        report_read_failure(fs, dev, block, error, report);
    return error;
}

// A write past the cache must not leave an older copy in it for later reads.
void refresh_cached_copies(BufferCache& c, DeviceId dev, std::uint16_t count, std::uint64_t block,
                           const std::uint8_t* from)
{
    for (BufferHead& bh : c.heads) {
        // Unsigned subtraction gives the range test: for block 100 and count 8, buffers 100 to 107
        // match.
        if (bh.dev != dev || !bh.uptodate || bh.blocknr < block || bh.blocknr - block >= count)
            continue;
        // Buffer 107 in that example takes from + 7 * kSectorSize. Buffers that are not uptodate
        // are skipped because their next getblk reads the disk anyway.
        std::memcpy(bh.data, from + (bh.blocknr - block) * kSectorSize, kSectorSize);
        // The disk now holds these bytes, so a later flush of the buffer would only write them
        // again.
        bh.dirty = 0;
    }
}

} // namespace

void buffer_init(FileSystem& fs)
{
    BufferCache& c = fs.cache;
    for (int i = 0; i < kCacheBuffers; ++i) {
        BufferHead& bh = c.heads[i];
        // Every buffer starts unheld, not uptodate and on no hash chain, with dev 0 and block 0.
        bh = BufferHead{};
        bh.data = c.data[i];
        // Array order forms the initial circular list, so the first scan takes buffers in index
        // order.
        bh.list_prev = &c.heads[(i + kCacheBuffers - 1) % kCacheBuffers];
        bh.list_next = &c.heads[(i + 1) % kCacheBuffers];
    }
    c.list_head = &c.heads[0];
    for (BufferHead*& chain : c.chains)
        chain = nullptr;
}

BufferHead* getblk(FileSystem& fs, DeviceId dev, std::uint64_t block, bool report)
{
    BufferCache& c = fs.cache;
    BufferHead* bh = nullptr;
    for (;;) {
        bh = find_block(c, dev, block);
        if (bh) {
            ++bh->count;
            // find_block already matched dev and block, so this normally breaks; when the test
            // fails, the hold is dropped and the lookup repeats.
            if (bh->dev == dev && bh->blocknr == block)
                break;
            --bh->count;
            continue;
        }
        bh = first_unheld(c);
        if (!bh) {
            fs_trace(fs, "getblk failed, no free buffer!\n");
            dump_buffers(fs);
            return nullptr;
        }
        // The hold is taken before the old contents are flushed.
        ++bh->count;
        hash_unlink(c, bh);
        list_unlink(c, bh);
        // The buffer still carries its old dev and block here, so bwrite flushes the old data to
        // its own sector before the buffer is relabelled.
        bwrite(fs, bh);
        bh->dev = dev;
        bh->blocknr = block;
        bh->uptodate = 0;
        bh->dirty = 0;
        // If the block is already present under another buffer, this one is returned as an unheld
        // dev 0, block 0 buffer at the tail, and the loop finds the other copy.
        if (find_block(c, dev, block)) {
            // Someone brought the block in while the old one was written.
            bh->dev = 0;
            bh->blocknr = 0;
            bh->count = 0;
            hash_link_head(c, bh);
            list_link_tail(c, bh);
            continue;
        }
        hash_link_head(c, bh);
        list_link_tail(c, bh);
        break;
    }
    // A buffer found by hash that is uptodate costs no disk access.
    if (!bh->uptodate) {
        const int error = device_read(fs, dev, 1, block, bh->data);
        if (error != 0) {
            report_read_failure(fs, dev, block, error, report);
            // After a failed read the buffer stays hashed under the new block but not uptodate, so
            // the next getblk for it retries the read.
            brelse(fs, bh);
            return nullptr;
        }
        bh->uptodate = 1;
    }
    return bh;
}

BufferHead* bread(FileSystem& fs, DeviceId dev, std::uint64_t block)
{
    return getblk(fs, dev, block, true);
}

BufferHead* bread_quiet(FileSystem& fs, DeviceId dev, std::uint64_t block)
{
    return getblk(fs, dev, block, false);
}

void brelse(FileSystem& fs, BufferHead* bh)
{
    if (!bh)
        return;
    if (bh->count == 0) {
        fs_trace(fs, "Trying to free free buffer\n");
        return;
    }
    --bh->count;
}

bool bwrite(FileSystem& fs, BufferHead* bh)
{
    // Null and clean buffers count as written.
    if (!bh || !bh->dirty)
        return true;
    // A magic sector whose data lacks the disk magic is never written out; its dirty flag is
    // dropped and the call reports success.
    if (is_magic_sector_without_magic(bh)) {
        fs_trace(fs, "sync_all_dev dev:%u blocknr:%llu\n", bh->dev,
                 static_cast<unsigned long long>(bh->blocknr));
        bh->dirty = 0;
        return true;
    }
    // Cleared first: the report may log, and the log must not write this buffer again.
    bh->dirty = 0;
    const int error = device_write(fs, bh->dev, 1, bh->blocknr, bh->data);
    if (error != 0)
        report_disk_error(fs, device_disk(bh->dev), bh->blocknr, write_failure_code(error));
    return error == 0;
}

void sync_dev(FileSystem& fs, DeviceId dev)
{
    // Walks the array rather than the list, so held buffers are flushed too.
    for (BufferHead& bh : fs.cache.heads)
        if (bh.dirty && bh.dev == dev)
            bwrite(fs, &bh);
}

void sync_all_dev(FileSystem& fs)
{
    for (BufferHead& bh : fs.cache.heads)
        if (bh.dirty)
            bwrite(fs, &bh);
}

BufferHead* bread_multi2(FileSystem& fs, DeviceId dev, std::uint64_t primary, std::uint64_t mirror)
{
    // Both reads are quiet, so one bad copy of the pair is not reported while the other can stand
    // in.
    BufferHead* p = bread_quiet(fs, dev, primary);
    BufferHead* m = bread_quiet(fs, dev, mirror);
    // Only the primary read succeeded: it is written to the mirror's sector, and the returned
    // buffer is held by the caller.
    if (p && !m) {
        bwrite_multi(fs, dev, 1, mirror, p->data);
        return p;
    }
    if (p && m) {
        // When the copies differ the primary wins and is written over the mirror.
        if (std::memcmp(p->data, m->data, kSectorSize) != 0) {
            std::memcpy(m->data, p->data, kSectorSize);
            mark_dirty(m);
            bwrite(fs, m);
        }
        brelse(fs, m);
        return p;
    }
    // Only the mirror survived: it rewrites the primary and is itself returned held.
    if (m) {
        bwrite_multi(fs, dev, 1, primary, m->data);
        return m;
    }
    // Only the loss of both copies is reported, against the primary sector.
    report_disk_error(fs, device_disk(dev), primary, kDiskErrorRead);
    return nullptr;
}

int keydata_write(FileSystem& fs, DeviceId dev, std::uint64_t primary, std::uint64_t mirror, BufferHead* bh)
{
    if (!bh)
        return kFsNoBuffer;
    // bh must be one half of the pair on dev. Otherwise its hold is released here and nothing is
    // written.
    if (bh->dev != dev || (bh->blocknr != primary && bh->blocknr != mirror)) {
        fs_trace(fs, "keydata_write error block %llu, block1 %llu, bh->blocknr %llu\n",
                 static_cast<unsigned long long>(primary), static_cast<unsigned long long>(mirror),
                 static_cast<unsigned long long>(bh->blocknr));
        brelse(fs, bh);
        fs_trace(fs, "ASSERT: %s,%d\n", "buffer", __LINE__);
        return kFsBadArgument;
    }
    // Either half may be passed; the other is overwritten with its full sector.
    const std::uint64_t other = bh->blocknr == primary ? mirror : primary;
    mark_dirty(bh);
    BufferHead* o = bread(fs, dev, other);
    // When the other half cannot be read, only bh is written, and its write alone decides the
    // result.
    if (!o) {
        const bool written = bwrite(fs, bh);
        brelse(fs, bh);
        return written ? kFsOk : kFsWriteFailed;
    }
    std::memcpy(o->data, bh->data, kSectorSize);
    mark_dirty(o);
    // Each path releases the caller's hold on bh, so the caller must not brelse it afterwards.
    const bool first = bwrite(fs, bh);
    brelse(fs, bh);
    const bool second = bwrite(fs, o);
    brelse(fs, o);
    return first && second ? kFsOk : kFsWriteFailed;
}

int bread_multi(FileSystem& fs, DeviceId dev, std::uint16_t count, std::uint64_t block, void* to)
{
    return read_multi(fs, dev, count, block, to, true);
}

int bread_multi_quiet(FileSystem& fs, DeviceId dev, std::uint16_t count, std::uint64_t block, void* to)
{
    return read_multi(fs, dev, count, block, to, false);
}

int bwrite_multi(FileSystem& fs, DeviceId dev, std::uint16_t count, std::uint64_t block, const void* from)
{
    const int error = device_write(fs, dev, count, block, from);
    if (error != 0) {
        report_disk_error(fs, device_disk(dev), block, write_failure_code(error));
        return error;
    }
    // Cached copies are refreshed only after a successful write, so a failed write leaves the
    // cache as it was.
    refresh_cached_copies(fs.cache, dev, count, block, static_cast<const std::uint8_t*>(from));
    return error;
}

int dump_buffers(FileSystem& fs)
{
    BufferCache& c = fs.cache;
    for (int i = 0; i < kCacheBuffers; ++i) {
        const BufferHead& bh = c.heads[i];
        fs_trace(fs,
                 "NO=%d:dev=%d,blocknr=%lld,count=%d,dirt=%d,this=%p,prev=%p,next=%p,prev_free=%p,next_free=%"
                 "p%s\n",
                 i, static_cast<int>(bh.dev), static_cast<long long>(bh.blocknr), bh.count, bh.dirty,
                 static_cast<const void*>(&bh), static_cast<const void*>(bh.hash_prev),
                 static_cast<const void*>(bh.hash_next), static_cast<const void*>(bh.list_prev),
                 static_cast<const void*>(bh.list_next), &bh == c.list_head ? "(free_list_head)" : "");
    }
    int available = 0;
    // The walk is capped just past kCacheBuffers so broken links cannot loop forever. Every buffer
    // is relinked after use, so a sound list counts exactly kCacheBuffers.
    if (BufferHead* bh = c.list_head) {
        do {
            ++available;
            bh = bh->list_next;
        } while (bh != c.list_head && available <= kCacheBuffers);
    }
    if (available == kCacheBuffers)
        fs_trace(fs, "Buffer seems all right!\n");
    else
        fs_trace(fs, "Buffer leaking! available = %d, total = %d\n", available, kCacheBuffers);
    return available;
}

} // namespace riri
