#include "engine/core/port/library_objects.h"

#include "engine/core/port/library_pin.h"
#include "engine/storage/tq_vehicle_disk.h"
#include "engine/storage/tq_storage_disk.h"

namespace engine {
namespace {

// The recording-storage exports read the engine's file-system instance.
class StorageFileSystemInstallation
{
  public:
    StorageFileSystemInstallation() { storage::InstallStorageFileSystem(&storage::EngineFileSystem()); }
    ~StorageFileSystemInstallation() { storage::InstallStorageFileSystem(nullptr); }
    StorageFileSystemInstallation(const StorageFileSystemInstallation&) = delete;
    StorageFileSystemInstallation& operator=(const StorageFileSystemInstallation&) = delete;
};

// Namespace-scope objects of one file are made in the order written and
// destroyed in reverse: the free-port lock outlives the manager, the vehicle
// disk and the storage let go of the file system before it goes, and the idle
// play graphs go before the manager. The manager only keeps the pool's
// address until a port is made. Once the library is pinned its unload is
// the process's end, where a thread the system ended inside a vehicle-disk
// open or PLAY_InitDisk holds the file-access lock for ever: the vehicle
// disk then stays installed, as nothing calls it any more.
CriticalSection g_free_port_lock;
storage::TqVehicleDisk g_vehicle_disk(storage::EngineFileSystem(), storage::HullgateDiskInit);
storage::VehicleDiskInstallation g_vehicle_disk_installed(&g_vehicle_disk, LibraryPinned);
StorageFileSystemInstallation g_storage_file_system_installed;
extern PlayGraphPool g_play_graph_pool;
CTQPLAY_MANAGE g_port_manager(g_play_graph_pool);
PlayGraphPool g_play_graph_pool([]() -> std::shared_ptr<CVideoTimerPool> {
    return g_port_manager.TimerPool();
});

} // namespace

CriticalSection& free_port_lock() { return g_free_port_lock; }
CTQPLAY_MANAGE& port_manager() { return g_port_manager; }
PlayGraphPool& play_graph_pool() { return g_play_graph_pool; }

} // namespace engine

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID)
{
    return TRUE;
}
