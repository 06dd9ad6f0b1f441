// An in-memory disk behind the recording storage's StorageDisk: files by
// path, partition tables, listings by pattern, and the faults worth
// testing (reads that stop early, handles that a restart invalidated, a
// gate inside an open).
#pragma once

#include "engine/core/files/vehicle_disk_files.h"
#include "engine/storage/storage_disk.h"

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <vector>

namespace storage::testing {

class FakeStorageDisk : public StorageDisk
{
  public:
    std::map<std::string, std::vector<std::uint8_t>> files;
    std::map<std::string, std::vector<std::string>> listings;
    std::array<riri::TqPartitionEntry, 4> partitions{};
    int disks = 1;
    // A file delivers this many bytes in all, then reads give 0.
    std::uint64_t readable_bytes = UINT64_MAX;
    // Called at every open, as its last step.
    std::function<void()> on_open;

    // Handles opened so far stop working, as after a file-system restart.
    void Restart() { ++generation_; }
    int open_files() const { return int(open_.size()); }
    int open_listings() const { return int(listings_open_.size()); }
    int opens_of(const std::string& path) const;

    void* Open(const char* path) override;
    void Close(void* file) override;
    std::uint32_t Read(void* file, void* buffer, std::uint32_t count) override;
    int Seek(void* file, std::int32_t offset, int origin) override;
    std::int32_t Tell(void* file) override;

    int DiskCount() override { return disks; }
    void ReadPartitions(int disk, riri::TqPartitionEntry entries[4]) override;
    void* FindFirst(const char* pattern, riri::TqFindData* data) override;
    bool FindNext(void* listing, riri::TqFindData* data) override;
    void FindClose(void* listing) override;

  private:
    struct OpenFile
    {
        std::string path;
        std::uint32_t position = 0;
        std::uint64_t delivered = 0;
        int generation = 0;
    };
    struct OpenListing
    {
        const std::vector<std::string>* names;
        std::size_t next = 0;
    };
    OpenFile* Valid(void* file);

    std::list<OpenFile> open_;
    std::list<OpenListing> listings_open_;
    std::map<std::string, int> opens_;
    int generation_ = 0;
};

// The engine's vehicle-disk file access over any byte-stream files, for as
// long as the object lives.
class InstalledVehicleDisk : public engine::VehicleDiskSystem
{
  public:
    explicit InstalledVehicleDisk(engine::ByteStreamFiles& files);
    ~InstalledVehicleDisk() override;

    bool BringUp() override { return true; }
    engine::ByteStreamFiles& Files() override { return files_; }

  private:
    engine::ByteStreamFiles& files_;
};

} // namespace storage::testing
