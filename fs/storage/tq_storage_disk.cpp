/*
 * Adapts the storage interface to the riri file system held in fs_: each call forwards to the
 * matching tq_ function on fs_. The void* handles it hands out and takes back are the handles that
 * tq_fopen and tq_findfirst return.
 */
#include "fs/storage/tq_storage_disk.h"

#include "fs/file_system.h"
#include "fs/tq_file.h"

namespace storage {
namespace {

riri::TqHandle* HandleOf(void* file)
{
    return static_cast<riri::TqHandle*>(file);
}

} // namespace

void* TqStorageDisk::Open(const char* path)
{
    // Files open read-only, in binary mode.
    return riri::tq_fopen(fs_, path, "rb");
}

void TqStorageDisk::Close(void* file)
{
    riri::tq_fclose(fs_, HandleOf(file));
}

std::uint32_t TqStorageDisk::Read(void* file, void* buffer, std::uint32_t count)
{
    // The item size is 1, so both count and the returned number are counted in bytes.
    return riri::tq_fread(fs_, buffer, 1, count, HandleOf(file));
}

int TqStorageDisk::Seek(void* file, std::int32_t offset, int origin)
{
    return riri::tq_fseek(fs_, HandleOf(file), offset, origin);
}

std::int32_t TqStorageDisk::Tell(void* file)
{
    return std::int32_t(riri::tq_ftell(fs_, HandleOf(file)));
}

int TqStorageDisk::DiskCount()
{
    return int(fs_.disk_count);
}

void TqStorageDisk::ReadPartitions(int disk, riri::TqPartitionEntry entries[4])
{
    riri::tq_read_partitions(fs_, std::uint16_t(disk), entries);
}

void* TqStorageDisk::FindFirst(const char* pattern, riri::TqFindData* data)
{
    return riri::tq_findfirst(fs_, pattern, data);
}

bool TqStorageDisk::FindNext(void* listing, riri::TqFindData* data)
{
    // tq_findnext gives 0 when it filled data with another entry; any other value ends the
    // listing.
    return riri::tq_findnext(fs_, HandleOf(listing), data) == 0;
}

void TqStorageDisk::FindClose(void* listing)
{
    riri::tq_findclose(fs_, HandleOf(listing));
}

} // namespace storage
