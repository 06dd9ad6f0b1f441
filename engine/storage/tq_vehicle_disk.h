// The vehicle-disk kind of the file access over the disk file system's tq_*
// interface: one file-system instance, brought up over the raw-disk layer
// with the file access's wake-up, lock and unlock hooks, which it carries
// from the moment this object is made.
#pragma once

#include "engine/core/files/vehicle_disk_files.h"
#include "engine/storage/tq_storage_disk.h"

namespace riri {
struct FileSystem;
}

namespace storage {

class TqVehicleDisk : public engine::VehicleDiskSystem
{
  public:
    // The raw-disk layer's initialisation (Hullgate's ide_init); negative on failure.
    using RawDiskInit = int (*)();
    TqVehicleDisk(riri::FileSystem& fs, RawDiskInit raw_disk_init);

    bool BringUp() override;
    engine::ByteStreamFiles& Files() override { return files_; }

  private:
    riri::FileSystem& fs_;
    // The file calls are the storage layer's, bound to this instance.
    TqStorageDisk files_;
    RawDiskInit raw_disk_init_;
};

// Hullgate's ide_init.
int HullgateDiskInit();

// The engine's one file-system instance, over Hullgate.
riri::FileSystem& EngineFileSystem();

// Installs a vehicle disk for the lifetime of this object. When `stays` is
// given and answers true at the end, the disk stays installed and no lock is
// taken.
class VehicleDiskInstallation
{
  public:
    using Stays = bool (*)();
    explicit VehicleDiskInstallation(engine::VehicleDiskSystem* system, Stays stays = nullptr) : stays_(stays)
    {
        engine::InstallVehicleDiskSystem(system);
    }
    ~VehicleDiskInstallation()
    {
        if (!stays_ || !stays_())
            engine::InstallVehicleDiskSystem(nullptr);
    }
    VehicleDiskInstallation(const VehicleDiskInstallation&) = delete;
    VehicleDiskInstallation& operator=(const VehicleDiskInstallation&) = delete;

  private:
    Stays stays_;
};

} // namespace storage
