#include "engine/core/library_objects.h"

namespace engine {
namespace {

// Namespace-scope objects of one file are made in the order written and
// destroyed in reverse: the free-port lock outlives the manager.
CriticalSection g_free_port_lock;
CTQPLAY_MANAGE g_port_manager;

} // namespace

CriticalSection& free_port_lock() { return g_free_port_lock; }
CTQPLAY_MANAGE& port_manager() { return g_port_manager; }

} // namespace engine

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
