// PlayGraphPool: the process-wide store of idle play graphs. A port player
// takes one for its lifetime and gives it back; graphs are never freed
// while the engine is loaded, so their decoders and buffers are reused.
#pragma once

#include "engine/base/auto_lock.h"
#include "engine/core/pacing/video_timer.h"

#include <memory>
#include <vector>

namespace engine {

class TqPlayGraph;

class PlayGraphPool
{
  public:
    // The timer service of the graphs' frame schedulers, asked on each new graph.
    using TimerPoolSource = std::shared_ptr<CVideoTimerPool> (*)();

    explicit PlayGraphPool(TimerPoolSource timer_pool) : timer_pool_(timer_pool) {}
    ~PlayGraphPool() { DestroyAll(); }
    PlayGraphPool(const PlayGraphPool&) = delete;
    PlayGraphPool& operator=(const PlayGraphPool&) = delete;

    // The last idle graph, or a new one; null only when out of memory.
    TqPlayGraph* Get();
    void Return(TqPlayGraph* graph);
    // At unload: every idle graph, last first.
    void DestroyAll();

  private:
    TimerPoolSource timer_pool_;
    CriticalSection lock_;
    std::vector<TqPlayGraph*> idle_;
};

} // namespace engine
