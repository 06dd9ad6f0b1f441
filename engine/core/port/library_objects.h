// The engine's process-wide objects, made at library load in a fixed order
// and released at unload.
#pragma once

#include "engine/base/auto_lock.h"
#include "engine/core/graph/play_graph_pool.h"
#include "engine/core/port/port_manager.h"

namespace engine {

CriticalSection& free_port_lock();
CTQPLAY_MANAGE& port_manager();
PlayGraphPool& play_graph_pool();

} // namespace engine
