/*
 * Reads a sector image back to print or check its recorder structures, using little-endian 32- and
 * 64-bit field readers. The partition descriptor lives at sector 30 and holds four 64-byte
 * entries; a non-empty entry leads to its partition's pdp sector at start + 34, and through that
 * to the disk log. dump_image prints these fields raw. verify_image compares each structure with
 * its mirror, checks version and check-flag values, recomputes the geometry through
 * compute_geometry and compares it with the stored fields, and checks the disk log header.
 * verify_image reports every problem it finds and returns false if there was any.
 */
#include "tools/mkdisk/image_check.h"

#include "tools/mkdisk/riri_image.h"
#include "tools/mkdisk/sector_image.h"

#include <cstdint>
#include <cstring>

namespace mkdisk {
namespace {

std::uint32_t get32(const std::uint8_t* p)
{
    // For example, the bytes 01 02 03 04 read as 0x04030201.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint64_t get64(const std::uint8_t* p)
{
    // The low 32-bit word comes first.
    return get32(p) | static_cast<std::uint64_t>(get32(p + 4)) << 32;
}

struct Entry
{
    std::uint64_t start;
    std::uint64_t sectors;
};

Entry entry(const Sector& pds, int i)
{
    // Entry i starts at byte 72 + 64 * i. Its start and sector count are 64-bit values at +28 and
    // +36, so entry 3's count ends at byte 308, where the check flag begins.
    const std::uint8_t* e = &pds[72 + 64 * i];
    return Entry{get64(e + 28), get64(e + 36)};
}

struct NamedField
{
    const char* name;
    std::uint32_t offset;
};

// Byte offsets of 32-bit pdp fields, printed in this order.
constexpr NamedField kPdpFields[] = {
    {"close_state", 12}, {"current_cluster", 24},  {"sec_pre_clus", 48},  {"rev_clus", 56},
    {"index_off", 60},   {"dir_off", 68},          {"data_off", 72},      {"total_clus", 76},
    {"type", 84},        {"ud_first_item", 100},   {"ud_last_item", 104}, {"second_dir", 136},
    {"error_flag", 152}, {"collision_count", 160}, {"hddlog_off", 248},   {"free_used_off", 256},
    {"check_flag", 328},
};

} // namespace

bool dump_image(const std::string& path, std::ostream& out)
{
    SectorImage img(path);
    if (!img.ok())
        return false;
    const Sector s0 = img.read(0);
    // The magic is printed up to its first zero byte, at most 8 bytes.
    out << "sector 0 magic: "
        << std::string(reinterpret_cast<const char*>(s0.data()),
                       strnlen(reinterpret_cast<const char*>(s0.data()), 8))
        << "\n";
    const Sector pds = img.read(30);
    out << "pds version " << get32(&pds[40]) << "." << get32(&pds[44]) << " ext_flag " << get32(&pds[48])
        << " check_flag 0x" << std::hex << get32(&pds[308]) << std::dec << "\n";
    for (int i = 0; i < 4; ++i) {
        const Entry e = entry(pds, i);
        out << "entry " << i << ": start " << e.start << " sectors " << e.sectors << "\n";
        // An entry with 0 sectors is unused and has no pdp to read.
        if (e.sectors == 0)
            continue;
        const Sector pdp = img.read(e.start + 34);
        for (const NamedField& f : kPdpFields)
            out << "  " << f.name << " " << get32(&pdp[f.offset]) << "\n";
        // The disk log sits at the partition start plus the word at pdp byte 248.
        const Sector log = img.read(e.start + get32(&pdp[248]));
        out << "  hddlog current " << get32(&log[0]) << " overwrites " << get32(&log[4]) << " next index "
            << get32(&log[8]) << "\n";
    }
    return true;
}

bool verify_image(const std::string& path, std::ostream& out)
{
    SectorImage img(path);
    if (!img.ok()) {
        out << "cannot open " << path << "\n";
        return false;
    }
    bool good = true;
    // Records a problem but keeps checking, so one run lists them all.
    auto problem = [&](const std::string& text) {
        out << text << "\n";
        good = false;
    };
    auto check_mirror = [&](std::uint64_t p, std::uint64_t m, const char* what) {
        if (img.read(p) != img.read(m))
            problem(std::string(what) + " differs from its mirror");
    };
    const Sector pds = img.read(30);
    // Each mirror lies 32 sectors after the original: 30 and 62, start + 34 and + 66, start + 38
    // and + 70.
    check_mirror(30, 62, "partition descriptor");
    if (get32(&pds[40]) != 3 || get32(&pds[44]) != 1 || get32(&pds[308]) != 0x55aa55aa)
        problem("partition descriptor version or check flag wrong");
    // The 8-byte compare includes the terminating zero of the 7-letter magic.
    if (get32(&pds[48]) == 3 && std::memcmp(img.read(0).data(), "RIRI4.1", 8) != 0)
        problem("ext_flag 3 without the sector-0 magic");
    for (int i = 0; i < 4; ++i) {
        const Entry e = entry(pds, i);
        if (e.sectors == 0)
            continue;
        const std::string name = "partition " + std::to_string(i) + ": ";
        const Sector pdp = img.read(e.start + 34);
        check_mirror(e.start + 34, e.start + 66, (name + "pdp").c_str());
        check_mirror(e.start + 38, e.start + 70, (name + "temp sector").c_str());
        if (get32(&pdp[328]) != 0x55aa55aa)
            problem(name + "pdp check flag missing");
        Geometry g;
        // A failed computation and any mismatch of the five fields give the same single problem.
        if (!compute_geometry(e.sectors, get32(&pdp[48]), &g) || g.data_off != get32(&pdp[72]) ||
            g.index_off != get32(&pdp[60]) || g.total_clus != get32(&pdp[76]) ||
            g.rev_clus != get32(&pdp[56]) || g.second_dir_off != get32(&pdp[136]))
            problem(name + "geometry differs from the format's");
        const std::uint64_t log = e.start + get32(&pdp[248]);
        // The log header's mirror is the very next sector.
        check_mirror(log, log + 1, (name + "disk log header").c_str());
        const Sector header = img.read(log);
        const std::uint64_t area_bytes = static_cast<std::uint64_t>(get32(&pdp[252])) * 512;
        // The header needs the check flag at byte 508. Its first word must lie between 1024 and
        // the area size, which is the word at pdp byte 252 times 512.
        if (get32(&header[508]) != 0x55aa55aa || get32(&header[0]) < 1024 || get32(&header[0]) > area_bytes)
            problem(name + "disk log header damaged");
    }
    return good;
}

} // namespace mkdisk
