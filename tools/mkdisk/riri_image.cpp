/*
 * Builds a RIRI test image sector by sector from a DiskSpec. write_image creates and sizes the
 * file, then writes sector 0 and the mirrored partition descriptor. For each used partition it
 * then writes the mirrored parameter block and collision list, the reserved and bad cluster marks,
 * the disk-log header and, when the reserved area is large enough, the device log; recordings come
 * last. Every write goes through one SectorImage, and directory and index sectors are read,
 * changed and written back, so later steps keep what earlier ones stored. compute_geometry fixes
 * the area offsets all helpers use, and packed and packed_later encode the times in directory
 * items.
 */
#include "tools/mkdisk/riri_image.h"

#include "tools/mkdisk/sector_image.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace mkdisk {
namespace {

// Little-endian: byte i gets bits 8i to 8i+7, so 0x12345678 is stored as 78 56 34 12.
void put32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Low word first, which keeps the whole 64-bit value little-endian.
void put64(std::uint8_t* p, std::uint64_t v)
{
    put32(p, static_cast<std::uint32_t>(v));
    put32(p + 4, static_cast<std::uint32_t>(v >> 32));
}

void put16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

// Both copies of a mirrored record get identical bytes, so the primary and the mirror always
// agree.
void write_pair(SectorImage& img, std::uint64_t primary, std::uint64_t mirror, const Sector& s)
{
    img.write(primary, s);
    img.write(mirror, s);
}

// Disk-level sectors.
constexpr std::uint64_t kPds = 30, kPdsMirror = 62;
// Partition-relative sectors.
constexpr std::uint64_t kPdp = 34, kPdpMirror = 66, kTemp = 38, kTempMirror = 70, kFirstDir = 187;
constexpr std::uint32_t kCheck = 0x55aa55aa;

// Builds four 64-byte entries from byte 72. Every entry gets the constant words at +0 and +20, but
// only entries with a PartitionSpec get start and size, so unused slots keep zeros there. The
// kCheck word at byte 308 closes the record.
Sector descriptor(const DiskSpec& spec)
{
    Sector s{};
    put32(&s[40], 3);
    put32(&s[44], 1);
    put32(&s[48], spec.ext_flag);
    for (std::size_t i = 0; i < 4; ++i) {
        std::uint8_t* e = &s[72 + 64 * i];
        put32(e + 0, 34);
        put32(e + 20, 1);
        if (i < spec.partitions.size()) {
            put64(e + 28, spec.partitions[i].start);
            put64(e + 36, spec.partitions[i].sectors);
        }
    }
    put32(&s[308], kCheck);
    return s;
}

Sector parameter_block(const PartitionSpec& p, const Geometry& g, std::uint32_t number)
{
    // Sectors held by the reserved clusters; they decide whether the optional area descriptions at
    // 144 and 184 are filled. With 1187 reserved clusters of 64 sectors this is 75968, so both
    // are.
    const std::uint64_t reserved = static_cast<std::uint64_t>(g.rev_clus) * p.sec_pre_clus;
    Sector s{};
    s[8] = p.lap_counter;
    put32(&s[12], p.close_state);
    put32(&s[16], p.start_time1);
    put32(&s[20], p.end_time1);
    put32(&s[24], p.current_cluster);
    put32(&s[28], p.start_cluster2);
    put32(&s[32], p.end_cluster2);
    put32(&s[36], p.start_time2);
    put32(&s[40], p.end_time2);
    put32(&s[112], p.current_cluster);
    put32(&s[116], p.index_synced_cluster);
    put32(&s[160], static_cast<std::uint32_t>(p.collisions.size()));
    put32(&s[44], 512);
    put32(&s[48], p.sec_pre_clus);
    put32(&s[56], g.rev_clus);
    put32(&s[60], g.index_off);
    put32(&s[64], 34);
    put32(&s[68], 187);
    put32(&s[72], g.data_off);
    put32(&s[76], g.total_clus);
    put32(&s[84], p.type);
    put32(&s[88], g.data_off);
    put32(&s[92], 16);
    put32(&s[96], 0x80000);
    put32(&s[100], 1);
    put32(&s[104], 1);
    put32(&s[136], g.second_dir_off);
    put32(&s[140], number);
    if (reserved > 20480) {
        put32(&s[144], g.data_off + 16384);
        put32(&s[148], 4096);
    }
    put32(&s[156], 38);
    if (reserved > 36864) {
        put32(&s[184], g.data_off + 20480);
        put32(&s[188], 16384);
    }
    // At most 32 bytes are copied; shorter input leaves the rest of the field zero.
    std::copy_n(p.work_dir_bytes.begin(), std::min<std::size_t>(p.work_dir_bytes.size(), 32), &s[192]);
    put64(&s[224], p.start);
    put32(&s[232], p.work_dir_word);
    put32(&s[240], 66);
    put32(&s[244], 70);
    // Same address as the disk-log header that init_disk_log writes.
    put32(&s[248], g.data_off + 36864);
    put32(&s[252], 20480);
    put32(&s[256], g.data_off + 57344);
    put32(&s[260], 16384);
    put32(&s[328], kCheck);
    return s;
}

Sector collision_list(const PartitionSpec& p)
{
    Sector s{};
    for (std::size_t i = 0; i < p.collisions.size() && i < 128; ++i)
        put32(&s[4 * i], p.collisions[i]);
    return s;
}

// A bad cluster: index flag 3, directory flag 0xFE.
void mark_bad(SectorImage& img, const PartitionSpec& p, const Geometry& g, std::uint32_t n)
{
    // Directory sectors hold 16 items of 32 bytes and index sectors hold 512 one-byte items.
    // Cluster 1200 therefore lands in directory sector 75, item 0, and in index sector 2, byte
    // 176. 0xC0 puts 3 in the item's top two bits.
    Sector dir = img.read(p.start + kFirstDir + n / 16);
    dir[(n % 16) * 32] = 0xFE;
    img.write(p.start + kFirstDir + n / 16, dir);
    Sector index = img.read(p.start + g.index_off + n / 512);
    index[n % 512] = 0xC0;
    img.write(p.start + g.index_off + n / 512, index);
}

// Reserved clusters: directory items with flag 0xFE, index items with flag 3.
void mark_reserved(SectorImage& img, const PartitionSpec& p, const Geometry& g)
{
    // Both directory copies are marked. Each sector is built from zero rather than read, so this
    // must run before mark_bad and before any recording, or it would wipe their items.
    for (std::uint64_t dir : {kFirstDir, static_cast<std::uint64_t>(g.second_dir_off)}) {
        for (std::uint32_t first = 0; first < g.rev_clus; first += 16) {
            Sector s{};
            for (std::uint32_t n = first; n < std::min(first + 16, g.rev_clus); ++n)
                s[(n % 16) * 32] = 0xFE;
            img.write(p.start + dir + first / 16, s);
        }
    }
    // Index items get 0xC0 (flag 3 in the top two bits) for every reserved cluster, 512 per
    // sector.
    for (std::uint32_t first = 0; first < g.rev_clus; first += 512) {
        Sector s{};
        for (std::uint32_t n = first; n < std::min(first + 512, g.rev_clus); ++n)
            s[n % 512] = 0xC0;
        img.write(p.start + g.index_off + first / 512, s);
    }
}

void init_disk_log(SectorImage& img, const PartitionSpec& p, const Geometry& g)
{
    Sector s{};
    put32(&s[0], 1024);
    put32(&s[508], kCheck);
    // The header and its copy sit in consecutive sectors, not in the far-apart mirror pair used
    // for the pdp.
    const std::uint64_t header = p.start + g.data_off + 36864;
    write_pair(img, header, header + 1, s);
}

std::uint32_t later(std::uint32_t t, std::uint32_t seconds)
{
    return packed_later(t, seconds);
}

void write_payload(SectorImage& img, std::uint64_t first_sector, std::uint32_t sectors)
{
    for (std::uint32_t k = 0; k < sectors; ++k) {
        Sector s;
        for (unsigned i = 0; i < 512; ++i)
            s[i] = payload_byte(first_sector + k, i);
        img.write(first_sector + k, s);
    }
}

void write_recording(SectorImage& img, const DiskSpec& spec, const RecordingSpec& r)
{
    // at() throws on a bad index, so write_image checks the partition before calling this.
    const PartitionSpec& p = spec.partitions.at(static_cast<std::size_t>(r.partition));
    Geometry g;
    compute_geometry(p.sectors, p.sec_pre_clus, &g);
    // low holds channel bits 0-3 and record_type bits 0-1 in its top two bits; high holds channel
    // bits 4-5 and the rest of record_type from bit 2.
    const std::uint8_t low = static_cast<std::uint8_t>((r.channel & 0xF) | (r.record_type & 0x3) << 6);
    const std::uint8_t high = static_cast<std::uint8_t>((r.channel >> 4 & 0x3) | (r.record_type >> 2) << 2);
    const std::vector<std::uint32_t> clusters = clusters_of(r);
    const auto count = static_cast<std::uint32_t>(clusters.size());
    for (std::uint32_t k = 0; k < count; ++k) {
        const std::uint32_t n = clusters[k];
        const bool last = k + 1 == count;
        const std::uint64_t dir_sector = p.start + kFirstDir + n / 16;
        Sector dir = img.read(dir_sector);
        std::uint8_t* item = &dir[(n % 16) * 32];
        // The first item carries the whole file's span: for clusters 10, 11, 12 at 60 s it stores
        // count 2, end time start+180 s and previous 0. Later items store their own index and a
        // one-cluster time span.
        item[0] = k == 0 ? 1 : 2;
        item[1] = low;
        put16(item + 2, static_cast<std::uint16_t>(k == 0 ? count - 1 : k));
        put32(item + 4, later(r.start_time, k * r.seconds_per_cluster));
        put32(item + 8, later(r.start_time, (k == 0 ? count : k + 1) * r.seconds_per_cluster));
        // The last cluster links to n+1 when its successor was never written, to 0xFFFFFFFF while
        // still open, and otherwise to 0.
        put32(item + 12, !last                   ? clusters[k + 1]
                         : r.successor_unwritten ? n + 1
                                                 : (r.open ? 0xFFFFFFFFu : 0));
        put16(item + 16, (k == 0 || last) ? r.end_length : 0);
        put16(item + 18, k == 0 && r.index_length_in_item ? r.index_sectors : 0);
        put32(item + 20, k == 0 ? 0 : clusters[k - 1]);
        put32(item + 24, clusters.front());
        item[28] = r.image;
        item[29] = high;
        item[30] = r.repeat_no;
        img.write(dir_sector, dir);

        const std::uint64_t index_sector = p.start + g.index_off + n / 512;
        Sector index = img.read(index_sector);
        // Low six bits hold the channel; 2 in the top two bits marks a file's first cluster. A
        // lagging index leaves the item 0.
        index[n % 512] =
            r.index_written ? static_cast<std::uint8_t>((r.channel & 0x3F) | (k == 0 ? 2 : 0) << 6) : 0;
        img.write(index_sector, index);
        // Only the last cluster may be short, and only when end_length is set.
        if (r.payload)
            write_payload(img, p.start + g.data_off + static_cast<std::uint64_t>(n) * p.sec_pre_clus,
                          last && r.end_length != 0 ? r.end_length : p.sec_pre_clus);
    }
    // Runs after the payload loop, so the TQII header overwrites the first 8 payload bytes instead
    // of being overwritten by them.
    if (r.index_sectors != 0 && count != 0) {
        const std::uint64_t first =
            p.start + g.data_off + static_cast<std::uint64_t>(clusters.front()) * p.sec_pre_clus;
        Sector head = img.read(first);
        std::memcpy(head.data(), "TQII", 4);
        put32(&head[4], r.index_sectors * 512u);
        img.write(first, head);
    }
}

void write_device_log(SectorImage& img, const PartitionSpec& p, const Geometry& g)
{
    const std::uint64_t area = p.start + g.data_off + 20480;
    // Fills consecutive sectors from data_off+20480; a final partial chunk is zero-padded.
    for (std::size_t at = 0; at < p.device_log.size(); at += 512) {
        Sector s{};
        std::copy_n(p.device_log.begin() + static_cast<std::ptrdiff_t>(at),
                    std::min<std::size_t>(512, p.device_log.size() - at), s.begin());
        img.write(area + at / 512, s);
    }
}

} // namespace

// An explicit cluster_list wins; otherwise clusters first_cluster to first_cluster+clusters-1 are
// used, and clusters 0 gives an empty list.
std::vector<std::uint32_t> clusters_of(const RecordingSpec& r)
{
    if (!r.cluster_list.empty())
        return r.cluster_list;
    std::vector<std::uint32_t> clusters(r.clusters);
    for (std::uint32_t k = 0; k < r.clusters; ++k)
        clusters[k] = r.first_cluster + k;
    return clusters;
}

std::uint8_t payload_byte(std::uint64_t sector, unsigned offset)
{
    // Depends only on the absolute sector and offset, so expected contents can be recomputed;
    // sector 0, offset 1 gives 13.
    return static_cast<std::uint8_t>(sector * 7 + offset * 13 + (sector >> 8));
}

std::uint32_t packed_later(std::uint32_t t, std::uint32_t seconds)
{
    // Adds the seconds to the time of day, then rolls whole days into the date. 2013-05-17
    // 23:30:00 plus 3600 gives 88200 s, one day rolls over, and the result is 2013-05-18 00:30:00.
    std::uint32_t of_day = ((t >> 12 & 0x1F) * 60 + (t >> 6 & 0x3F)) * 60 + (t & 0x3F) + seconds;
    unsigned year = 2000 + (t >> 26), month = t >> 22 & 0xF, day = t >> 17 & 0x1F;
    for (; of_day >= 86400; of_day -= 86400) {
        static const unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
        // (month+11)%12 maps January to index 0; February is 29 days in leap years.
        const unsigned length = month == 2 && leap ? 29 : kDays[(month + 11) % 12];
        if (++day > length) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
    return packed(year, month, day, of_day / 3600, of_day / 60 % 60, of_day % 60);
}

std::uint32_t packed(unsigned year, unsigned month, unsigned day, unsigned hour, unsigned minute,
                     unsigned second)
{
    // Bit fields from the top: year-2000 in 6 bits, month in 4, day in 5, hour in 5, minute in 6,
    // second in 6.
    return (year - 2000) << 26 | month << 22 | day << 17 | hour << 12 | minute << 6 | second;
}

bool compute_geometry(std::uint64_t sectors, std::uint32_t c, Geometry* g)
{
    // Cluster size must be a nonzero power of two, and the cluster count must fit 32 bits.
    if (c == 0 || (c & (c - 1)) != 0 || sectors / c > 0xFFFFFFFFull)
        return false;
    const std::uint64_t clusters = sectors / c;
    // Worked case, 3800000 sectors of 64: 59375 clusters round up to 98304, directories take 6144
    // sectors, index 192. The second directory starts at 6400, the index at 12544, data at 12800.
    // That gives rev_clus 1187 and total_clus 59175.
    const std::uint64_t rounded = (clusters + 49151) / 49152 * 49152;
    const std::uint64_t dir_size = (rounded + 15) / 16;
    const std::uint64_t index_size = (rounded + 511) / 512;
    // 187 + dir_size rounded up to 256, and each next area on a 256 boundary.
    const std::uint64_t second = (187 + dir_size + 255) / 256 * 256;
    const std::uint64_t index_off = (second + dir_size + 255) / 256 * 256;
    const std::uint64_t data_off = (index_off + index_size + 255) / 256 * 256;
    if (data_off >= sectors)
        return false;
    g->dir_size = static_cast<std::uint32_t>(dir_size);
    g->second_dir_off = static_cast<std::uint32_t>(second);
    g->index_off = static_cast<std::uint32_t>(index_off);
    g->index_size = static_cast<std::uint32_t>(index_size);
    g->data_off = static_cast<std::uint32_t>(data_off);
    // Reserves a fiftieth of the partition, capped at 262144 sectors, in whole clusters.
    g->rev_clus = static_cast<std::uint32_t>(std::min<std::uint64_t>(sectors / 50, 262144) / c);
    g->total_clus = static_cast<std::uint32_t>((sectors - data_off) / c);
    return true;
}

bool write_image(const std::string& path, const DiskSpec& spec, std::string* error)
{
    if (spec.partitions.size() > 4) {
        *error = "at most 4 partitions";
        return false;
    }
    {
        // fstream opened for in|out fails on a missing file, so it is created here and closed at
        // scope end before SectorImage reopens it.
        std::ofstream create(path, std::ios::binary | std::ios::trunc);
        if (!create) {
            *error = "cannot create " + path;
            return false;
        }
    }
    std::error_code ec;
    // Gives the image its full size up front, so any sector within it can be read.
    std::filesystem::resize_file(path, spec.sectors * 512, ec);
    if (ec) {
        *error = "cannot size " + path + ": " + ec.message();
        return false;
    }
    SectorImage img(path);
    if (!img.ok()) {
        *error = "cannot open " + path;
        return false;
    }
    if (spec.magic) {
        Sector s{};
        std::memcpy(s.data(), "RIRI4.1", 8);
        img.write(0, s);
    }
    write_pair(img, kPds, kPdsMirror, descriptor(spec));
    for (std::size_t i = 0; i < spec.partitions.size(); ++i) {
        const PartitionSpec& p = spec.partitions[i];
        // Zero-sized entries still appear in the descriptor but get no tables.
        if (p.sectors == 0)
            continue; // a table entry not in use
        Geometry g;
        // Fails on bad geometry or on a partition reaching past the image; sectors written so far
        // stay in the file.
        if (!compute_geometry(p.sectors, p.sec_pre_clus, &g) || p.start + p.sectors > spec.sectors) {
            *error = "partition " + std::to_string(i) + " does not fit";
            return false;
        }
        write_pair(img, p.start + kPdp, p.start + kPdpMirror,
                   parameter_block(p, g, static_cast<std::uint32_t>(i)));
        write_pair(img, p.start + kTemp, p.start + kTempMirror, collision_list(p));
        // Reserved marks must come before bad marks, since mark_reserved overwrites whole sectors.
        mark_reserved(img, p, g);
        for (std::uint32_t n : p.bad_clusters)
            mark_bad(img, p, g, n);
        init_disk_log(img, p, g);
        // Only when the reserved area reaches past the 36864-sector offset of the disk log.
        if (static_cast<std::uint64_t>(g.rev_clus) * p.sec_pre_clus > 36864)
            write_device_log(img, p, g);
    }
    // Recordings are written after every partition's tables, in spec order, so a later recording
    // overwrites items of earlier ones on shared clusters.
    for (const RecordingSpec& r : spec.recordings) {
        if (static_cast<std::size_t>(r.partition) >= spec.partitions.size() ||
            spec.partitions[static_cast<std::size_t>(r.partition)].sectors == 0) {
            *error = "recording on a missing partition";
            return false;
        }
        write_recording(img, spec, r);
    }
    return img.ok();
}

} // namespace mkdisk
