#include "engine/core/library_objects.h"

#include "engine/core/tq_vehicle_disk.h"

namespace engine {
namespace {

// Namespace-scope objects of one file are made in the order written and
// destroyed in reverse: the free-port lock outlives the manager, and the
// vehicle disk is uninstalled before its file system goes.
CriticalSection g_free_port_lock;
TqVehicleDisk g_vehicle_disk(EngineFileSystem(), HullgateDiskInit);
VehicleDiskInstallation g_vehicle_disk_installed(&g_vehicle_disk);
CTQPLAY_MANAGE g_port_manager;

} // namespace

CriticalSection& free_port_lock()
{
    return g_free_port_lock;
}
CTQPLAY_MANAGE& port_manager()
{
    return g_port_manager;
}

} // namespace engine

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID)
{
    return TRUE;
}
