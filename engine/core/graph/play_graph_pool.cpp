/*
 * Graphs are recycled. Get hands back the most recently returned idle graph, or allocates a new
 * one with a timer from timer_pool_; allocation failure yields null. Return ignores null.
 */
#include "engine/core/graph/play_graph_pool.h"

#include "engine/core/graph/play_graph.h"

#include <new>

namespace engine {

TqPlayGraph* PlayGraphPool::Get()
{
    CAutoLock lock(lock_);
    if (!idle_.empty()) {
        TqPlayGraph* graph = idle_.back();
        idle_.pop_back();
        return graph;
    }
    return new (std::nothrow) TqPlayGraph(timer_pool_());
}

void PlayGraphPool::Return(TqPlayGraph* graph)
{
    if (!graph)
        return;
    CAutoLock lock(lock_);
    idle_.push_back(graph);
}

} // namespace engine
