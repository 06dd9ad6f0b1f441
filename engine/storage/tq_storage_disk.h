// The recording storage's view of one disk file-system instance, through
// its tq_* interface. Opens read ("rb") and never bring the file system up.
// Without an instance every call answers as an empty disk.
#pragma once

#include "engine/storage/storage_disk.h"

#include <atomic>

namespace riri {
struct FileSystem;
}

namespace storage {

class TqStorageDisk : public StorageDisk
{
  public:
    explicit TqStorageDisk(riri::FileSystem* fs) : fs_(fs) {}
    // Null leaves no instance behind the calls.
    void Rebind(riri::FileSystem* fs) { fs_.store(fs); }

    void* Open(const char* path) override;
    void Close(void* file) override;
    std::uint32_t Read(void* file, void* buffer, std::uint32_t count) override;
    int Seek(void* file, std::int32_t offset, int origin) override;
    std::int32_t Tell(void* file) override;

    int DiskCount() override;
    void ReadPartitions(int disk, riri::TqPartitionEntry entries[4]) override;
    void* FindFirst(const char* pattern, riri::TqFindData* data) override;
    bool FindNext(void* listing, riri::TqFindData* data) override;
    void FindClose(void* listing) override;

  private:
    std::atomic<riri::FileSystem*> fs_;
};

// The instance the engine's recording-storage exports work on. Whoever
// brings the engine's instance up installs it here; null removes it.
void InstallStorageFileSystem(riri::FileSystem* fs);
StorageDisk& InstalledStorageDisk();

} // namespace storage
