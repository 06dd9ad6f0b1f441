#include "engine/core/library_objects.h"

namespace engine {
namespace {

// Namespace-scope objects of one file are made in the order written and
// destroyed in reverse: the free-port lock outlives the manager, the idle
// play graphs go before it.
CriticalSection g_free_port_lock;
CTQPLAY_MANAGE g_port_manager;
PlayGraphPool g_play_graph_pool([]() -> const std::shared_ptr<CVideoTimerPool>& {
    return g_port_manager.TimerPool();
});

} // namespace

CriticalSection& free_port_lock() { return g_free_port_lock; }
CTQPLAY_MANAGE& port_manager() { return g_port_manager; }
PlayGraphPool& play_graph_pool() { return g_play_graph_pool; }

} // namespace engine

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
