// The file interface over a mutated "listing" disk with paths and patterns
// from the input: mount, list the days and the recordings, open what was
// listed and what the input names, read, seek and close. Damaged items and
// hostile paths must end in a refusal, never in a bad access or a hang.
//   input: PATH \0 PATTERN \0 then 4-byte mutations (sector choice, offset
//   low, offset high, xor value) on the fixture's key sectors.
#include "fs/tq_file.h"
#include "fs/tq_find.h"
#include "tests/fs/fs_harness.h"
#include "tests/fs/reused_instance.h"
#include "tools/mkdisk/fixtures.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::uint64_t kPart = mkdisk::kFixtureStart;
constexpr std::uint64_t kData = kPart + 12800;

// The pdp, directory and index sectors of the recordings, their first
// sectors (TQII) and the head of the device log.
constexpr std::uint64_t kKeySectors[] = {
    30,
    kPart + 34,
    kPart + 187 + 1187 / 16,
    kPart + 12544 + 1187 / 512,
    kData + 1187 * 64,
    kData + 1191 * 64,
    kData + 20480,
};

// The fixture's written sectors: only the data extents of the sparse image
// (the fuzz build runs on Linux).
riri::testing::SectorImage fixture_image(const mkdisk::DiskSpec& spec)
{
    riri::testing::TempImage file(spec);
    riri::testing::SectorImage sectors;
    const int fd = ::open(file.path().c_str(), O_RDONLY);
    riri::testing::SectorBytes s;
    for (off_t at = ::lseek(fd, 0, SEEK_DATA); at >= 0; at = ::lseek(fd, at, SEEK_DATA)) {
        const off_t end = ::lseek(fd, at, SEEK_HOLE);
        for (; at < end; at += 512)
            if (::pread(fd, s.data(), 512, at) == 512)
                sectors[static_cast<std::uint64_t>(at) / 512] = s;
    }
    ::close(fd);
    return sectors;
}

riri::testing::ReusedInstance& listing_instance()
{
    static riri::testing::ReusedInstance instance = [] {
        mkdisk::DiskSpec spec;
        mkdisk::fixture("listing", &spec);
        return riri::testing::ReusedInstance(spec.sectors, fixture_image(spec));
    }();
    return instance;
}

std::string take_text(const std::uint8_t*& data, std::size_t& size)
{
    const void* end = std::memchr(data, 0, size);
    const std::size_t length = end ? static_cast<const std::uint8_t*>(end) - data : size;
    std::string text(reinterpret_cast<const char*>(data), length);
    const std::size_t used = end ? length + 1 : length;
    data += used;
    size -= used;
    return text;
}

void read_some(riri::FileSystem& fs, riri::TqHandle* h)
{
    static std::uint8_t bytes[70000];
    riri::tq_fread(fs, bytes, 1, 700, h);
    riri::tq_fread(fs, bytes, 1, 65536, h);
    riri::tq_fseek(fs, h, 0, 2);
    riri::tq_fseek(fs, h, -513, 1);
    riri::tq_fread(fs, bytes, 3, 400, h);
    riri::tq_ftell(fs, h);
    riri::tq_fclose(fs, h);
}

void list_and_read(riri::FileSystem& fs, const std::string& pattern)
{
    riri::TqFindData data{};
    riri::TqHandle* h = riri::tq_findfirst(fs, pattern.c_str(), &data);
    if (h == nullptr)
        return;
    for (int i = 0; i < 16; ++i) {
        const std::string path = "/mnt/idea0/2013-05-18/000/" + std::string(data.name);
        if (riri::TqHandle* file = riri::tq_fopen(fs, path.c_str(), "rb"))
            read_some(fs, file);
        if (riri::tq_findnext(fs, h, &data) != 0)
            break;
    }
    riri::tq_findclose(fs, h);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = take_text(data, size);
    const std::string pattern = take_text(data, size);
    riri::testing::ReusedInstance& instance = listing_instance();
    riri::testing::OverlayDisk& disk = instance.fresh_disk();
    for (; size >= 4; data += 4, size -= 4) {
        const std::uint64_t sector = kKeySectors[data[0] % (sizeof kKeySectors / sizeof kKeySectors[0])];
        std::uint8_t bytes[512] = {};
        disk.read(0, sector, 1, bytes);
        bytes[(data[1] | data[2] << 8) % 512] ^= data[3];
        disk.write(0, sector, 1, bytes);
    }
    riri::FileSystem& fs = instance.start();
    if (riri::TqHandle* file = riri::tq_fopen(fs, path.c_str(), "rb"))
        read_some(fs, file);
    list_and_read(fs, pattern);
    list_and_read(fs, "/mnt/idea0/*");
    list_and_read(fs, "/mnt/idea0/2013-05-18/000/*");
    instance.finish();
    return 0;
}
