#include "tools/mkdisk/riri_image.h"

#include "tools/mkdisk/sector_image.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace mkdisk {
namespace {

void put32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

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
    const std::uint64_t reserved = static_cast<std::uint64_t>(g.rev_clus) * p.sec_pre_clus;
    Sector s{};
    put32(&s[12], 0x55);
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
    put64(&s[224], p.start);
    put32(&s[240], 66);
    put32(&s[244], 70);
    put32(&s[248], g.data_off + 36864);
    put32(&s[252], 20480);
    put32(&s[256], g.data_off + 57344);
    put32(&s[260], 16384);
    put32(&s[328], kCheck);
    return s;
}

// Reserved clusters: directory items with flag 0xFE, index items with flag 3.
void mark_reserved(SectorImage& img, const PartitionSpec& p, const Geometry& g)
{
    for (std::uint64_t dir : {kFirstDir, static_cast<std::uint64_t>(g.second_dir_off)}) {
        for (std::uint32_t first = 0; first < g.rev_clus; first += 16) {
            Sector s{};
            for (std::uint32_t n = first; n < std::min(first + 16, g.rev_clus); ++n)
                s[(n % 16) * 32] = 0xFE;
            img.write(p.start + dir + first / 16, s);
        }
    }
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
    const std::uint64_t header = p.start + g.data_off + 36864;
    write_pair(img, header, header + 1, s);
}

// Seconds after a packed time, within the same day (fixtures never cross midnight).
std::uint32_t later(std::uint32_t t, std::uint32_t seconds)
{
    std::uint32_t of_day = ((t >> 12 & 0x1F) * 60 + (t >> 6 & 0x3F)) * 60 + (t & 0x3F) + seconds;
    return (t & ~0x1FFFFu) | (of_day / 3600) << 12 | (of_day / 60 % 60) << 6 | of_day % 60;
}

void write_recording(SectorImage& img, const DiskSpec& spec, const RecordingSpec& r)
{
    const PartitionSpec& p = spec.partitions.at(static_cast<std::size_t>(r.partition));
    Geometry g;
    compute_geometry(p.sectors, p.sec_pre_clus, &g);
    const std::uint8_t low = static_cast<std::uint8_t>((r.channel & 0xF) | (r.record_type & 0x3) << 6);
    const std::uint8_t high = static_cast<std::uint8_t>((r.channel >> 4 & 0x3) | (r.record_type >> 2) << 2);
    for (std::uint32_t k = 0; k < r.clusters; ++k) {
        const std::uint32_t n = r.first_cluster + k;
        const bool last = k + 1 == r.clusters;
        const std::uint64_t dir_sector = p.start + kFirstDir + n / 16;
        Sector dir = img.read(dir_sector);
        std::uint8_t* item = &dir[(n % 16) * 32];
        item[0] = k == 0 ? 1 : 2;
        item[1] = low;
        put16(item + 2, static_cast<std::uint16_t>(k == 0 ? r.clusters - 1 : k));
        put32(item + 4, later(r.start_time, k * r.seconds_per_cluster));
        put32(item + 8, later(r.start_time, (k == 0 ? r.clusters : k + 1) * r.seconds_per_cluster));
        put32(item + 12, !last ? n + 1 : (r.open ? 0xFFFFFFFFu : 0));
        put16(item + 16, (k == 0 || last) ? r.end_length : 0);
        put32(item + 20, k == 0 ? 0 : n - 1);
        put32(item + 24, r.first_cluster);
        item[29] = high;
        img.write(dir_sector, dir);

        const std::uint64_t index_sector = p.start + g.index_off + n / 512;
        Sector index = img.read(index_sector);
        index[n % 512] = static_cast<std::uint8_t>((r.channel & 0x3F) | (k == 0 ? 2 : 0) << 6);
        img.write(index_sector, index);
    }
}

} // namespace

std::uint32_t packed(unsigned year, unsigned month, unsigned day, unsigned hour, unsigned minute,
                     unsigned second)
{
    return (year - 2000) << 26 | month << 22 | day << 17 | hour << 12 | minute << 6 | second;
}

bool compute_geometry(std::uint64_t sectors, std::uint32_t c, Geometry* g)
{
    if (c == 0 || (c & (c - 1)) != 0 || sectors / c > 0xFFFFFFFFull)
        return false;
    const std::uint64_t clusters = sectors / c;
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
        std::ofstream create(path, std::ios::binary | std::ios::trunc);
        if (!create) {
            *error = "cannot create " + path;
            return false;
        }
    }
    std::error_code ec;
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
        Geometry g;
        if (!compute_geometry(p.sectors, p.sec_pre_clus, &g) || p.start + p.sectors > spec.sectors) {
            *error = "partition " + std::to_string(i) + " does not fit";
            return false;
        }
        write_pair(img, p.start + kPdp, p.start + kPdpMirror,
                   parameter_block(p, g, static_cast<std::uint32_t>(i)));
        write_pair(img, p.start + kTemp, p.start + kTempMirror, Sector{});
        mark_reserved(img, p, g);
        init_disk_log(img, p, g);
    }
    for (const RecordingSpec& r : spec.recordings) {
        if (static_cast<std::size_t>(r.partition) >= spec.partitions.size()) {
            *error = "recording on a missing partition";
            return false;
        }
        write_recording(img, spec, r);
    }
    return img.ok();
}

} // namespace mkdisk
