// Mounts a disk whose key sectors come from the input, then walks, reads
// and logs on every partition that came up. Damaged values must end in a
// refused partition, never in a bad access, an endless walk or a write
// outside the partition's own structures.
#include "fs/cluster_file.h"
#include "fs/cluster_nav.h"
#include "fs/dir_item.h"
#include "fs/driver_table.h"
#include "fs/hddlog.h"
#include "fs/time_search.h"
#include "tests/fs/reused_instance.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint64_t kDiskSectors = 8000000;
constexpr std::uint64_t kPart = 2048;

// Where the input's 512-byte blocks go, in order: the disk's own sectors,
// then the partition's parameter block, temp sector, a directory and an
// index sector of its recordings, and its disk-log header.
constexpr std::uint64_t kKeySectors[] = {
    0,
    30,
    62,
    kPart + 34,
    kPart + 66,
    kPart + 38,
    kPart + 70,
    kPart + 187 + 1200 / 16,
    kPart + 12544 + 1200 / 512,
    kPart + 12800 + 36864,
    kPart + 12800 + 36865,
};

// Searches by time from the start of section 1, lists a few files and
// reads the first sectors of each.
void search_and_read(riri::FileSystem& fs, riri::Driver& d)
{
    using namespace riri;
    ClusterFile f;
    f.kind = FileKind::Read;
    f.driver = &d;
    TimeSearch search;
    for (int mode : {kSearchFileStart, kSearchHoldingCluster})
        search_time(fs, search, f, kAnyChannel, d.pdp.start_time1, mode, 0, 255, 255);
    std::uint8_t sectors[4 * 512];
    for (int i = 0; i < 8; ++i) {
        const std::uint32_t first = next_file(fs, search, f, kAnyChannel, false, 255);
        if (first == 0)
            break;
        ClusterFile r;
        r.kind = FileKind::Read;
        if (tq_file_goto_clus(fs, r, driver_disk(d), d.pdp.partition_number, first) == 0) {
            tq_file_read(fs, r, sectors, 4);
            file_seek(fs, r, d.pdp.sec_pre_clus);
            tq_file_read(fs, r, sectors, 4);
        }
    }
}

void exercise(riri::FileSystem& fs, riri::Driver& d)
{
    using namespace riri;
    hddlog_append(fs, d, kHddLogInfo, "fuzz %d", 1);
    const std::uint32_t from[] = {0, d.pdp.rev_clus, 1199, 1200, d.pdp.current_cluster, d.pdp.total_clus};
    for (std::uint32_t c : from) {
        std::uint32_t next;
        for (int mode : {kNextOfChannel, kNextFileOfChannel, kNextOfFile, kNextFileStart})
            get_next_clus_no(fs, d, mode, c, c + 600, &next, kAnyChannel);
        get_next_clus_no(fs, d, kNextToWrite, c, 0, &next, kAnyChannel);
        PackedTime end;
        get_dir_item_time1(fs, d, c, &end);
    }
    search_and_read(fs, d);
    save_pdp(fs, d);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static riri::testing::ReusedInstance instance(kDiskSectors, {});
    riri::testing::OverlayDisk& disk = instance.fresh_disk();
    for (std::uint64_t sector : kKeySectors) {
        if (size == 0)
            break;
        std::uint8_t bytes[512] = {};
        const std::size_t take = size < 512 ? size : 512;
        std::memcpy(bytes, data, take);
        disk.write(0, sector, 1, bytes);
        data += take;
        size -= take;
    }
    riri::FileSystem& fs = instance.start();
    for (riri::Driver& d : fs.drivers)
        if (!riri::driver_is_free(d))
            exercise(fs, d);
    instance.finish();
    return 0;
}
