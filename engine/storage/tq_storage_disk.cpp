/*
 * Forwards the StorageDisk calls to the tq_* functions of the file-system instance held in fs_.
 * Each call loads the pointer once and answers as an empty disk when it is null. In that case Open
 * and FindFirst give null, Read gives 0, Seek and Tell give -1, FindNext gives false, and Close,
 * FindClose and ReadPartitions do nothing. The shared object returned by InstalledStorageDisk
 * starts unbound until InstallStorageFileSystem binds it.
 */
#include "engine/storage/tq_storage_disk.h"

#include "fs/file_system.h"
#include "fs/tq_file.h"

namespace storage {
namespace {

riri::TqHandle* HandleOf(void* file)
{
    return static_cast<riri::TqHandle*>(file);
}

TqStorageDisk& Installed()
{
    // Built on first use and unbound until InstallStorageFileSystem binds it.
    static TqStorageDisk disk(nullptr);
    return disk;
}

} // namespace

void* TqStorageDisk::Open(const char* path)
{
    // Loaded once so a concurrent Rebind cannot swap the instance between the null check and the
    // call.
    riri::FileSystem* fs = fs_.load();
    return fs ? riri::tq_fopen(*fs, path, "rb") : nullptr;
}

void TqStorageDisk::Close(void* file)
{
    if (riri::FileSystem* fs = fs_.load())
        riri::tq_fclose(*fs, HandleOf(file));
}

std::uint32_t TqStorageDisk::Read(void* file, void* buffer, std::uint32_t count)
{
    riri::FileSystem* fs = fs_.load();
    // With an element size of 1, the result counts bytes.
    return fs ? riri::tq_fread(*fs, buffer, 1, count, HandleOf(file)) : 0;
}

int TqStorageDisk::Seek(void* file, std::int32_t offset, int origin)
{
    riri::FileSystem* fs = fs_.load();
    return fs ? riri::tq_fseek(*fs, HandleOf(file), offset, origin) : -1;
}

std::int32_t TqStorageDisk::Tell(void* file)
{
    riri::FileSystem* fs = fs_.load();
    return fs ? std::int32_t(riri::tq_ftell(*fs, HandleOf(file))) : -1;
}

// The count and the partition table under the instance's lock, which
// tq_read_partitions does not take itself: a restart on another thread
// rewrites the count and the cache.
int TqStorageDisk::DiskCount()
{
    riri::FileSystem* fs = fs_.load();
    if (fs == nullptr)
        return 0;
    const riri::TqLock lock(*fs);
    return int(fs->disk_count);
}

void TqStorageDisk::ReadPartitions(int disk, riri::TqPartitionEntry entries[4])
{
    if (riri::FileSystem* fs = fs_.load()) {
        const riri::TqLock lock(*fs);
        riri::tq_read_partitions(*fs, std::uint16_t(disk), entries);
    }
}

void* TqStorageDisk::FindFirst(const char* pattern, riri::TqFindData* data)
{
    riri::FileSystem* fs = fs_.load();
    return fs ? riri::tq_findfirst(*fs, pattern, data) : nullptr;
}

bool TqStorageDisk::FindNext(void* listing, riri::TqFindData* data)
{
    riri::FileSystem* fs = fs_.load();
    // tq_findnext returning 0 means it filled another entry.
    return fs && riri::tq_findnext(*fs, HandleOf(listing), data) == 0;
}

void TqStorageDisk::FindClose(void* listing)
{
    if (riri::FileSystem* fs = fs_.load())
        riri::tq_findclose(*fs, HandleOf(listing));
}

void InstallStorageFileSystem(riri::FileSystem* fs)
{
    // A null fs leaves every call answering as an empty disk.
    Installed().Rebind(fs);
}

StorageDisk& InstalledStorageDisk()
{
    return Installed();
}

} // namespace storage
