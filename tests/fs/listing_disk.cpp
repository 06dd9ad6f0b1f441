/*
 * Mounts the "listing" fixture image through a harness for the file-interface tests. Helpers read
 * a handle to its end, measure a file's length while leaving its position unchanged, and rebuild
 * the bytes mkdisk wrote into a recording so that tests can compare them with what was read.
 */
#include "tests/fs/listing_disk.h"

#include "tools/mkdisk/fixtures.h"

namespace riri::testing {

// image_ is declared before harness_, so it is built first and its path already exists when the
// harness opens it.
ListingDisk::ListingDisk() : image_(fixture_disk("listing")), harness_(image_.path())
{
    harness_.init();
}

std::vector<std::uint8_t> ListingDisk::read_all(TqHandle* h, std::uint32_t chunk)
{
    return read_to_end(fs(), h, chunk);
}

std::uint32_t ListingDisk::length(TqHandle* h)
{
    const std::uint32_t here = tq_ftell(fs(), h);
    // Whence 2 seeks from the end and 0 from the start, as in fseek; the seek back lets a read
    // that follows continue where it left off.
    tq_fseek(fs(), h, 0, 2);
    const std::uint32_t end = tq_ftell(fs(), h);
    tq_fseek(fs(), h, static_cast<std::int32_t>(here), 0);
    return end;
}

std::vector<std::uint8_t> read_to_end(FileSystem& fs, TqHandle* h, std::uint32_t chunk)
{
    std::vector<std::uint8_t> all;
    std::vector<std::uint8_t> part(chunk);
    // A short read copies only `got` bytes; a return of 0 ends the loop, whether at end of file or
    // on an error.
    for (std::uint32_t got; (got = tq_fread(fs, part.data(), 1, chunk, h)) != 0;)
        all.insert(all.end(), part.begin(), part.begin() + got);
    return all;
}

std::vector<std::uint8_t> recording_bytes(std::uint32_t first_cluster, std::uint32_t from, std::uint32_t to)
{
    mkdisk::Geometry g;
    mkdisk::compute_geometry(3800000, 64, &g);
    // The recording's first data sector is the fixture start plus the data offset plus 64 sectors
    // for each cluster before it. Byte `at` lies in sector at / 512 at offset at % 512; for
    // example, at = 1000 gives sector first + 1, offset 488.
    const std::uint64_t first = mkdisk::kFixtureStart + g.data_off + std::uint64_t{first_cluster} * 64;
    std::vector<std::uint8_t> bytes;
    for (std::uint32_t at = from; at < to; ++at)
        bytes.push_back(mkdisk::payload_byte(first + at / 512, at % 512));
    return bytes;
}

} // namespace riri::testing
