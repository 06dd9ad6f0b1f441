// PlayGraphPool: the process-wide store of idle play graphs. A port player
// takes one for its lifetime and gives it back; graphs are never freed, so
// their decoders and buffers are reused. The first graph pins the library
// (CTQPLAY_MANAGE::TimerPool): the pool then goes only at the process's end,
// where the idle graphs are left to the system as the ports are, since a
// thread gone with the process may hold the pool's lock or a graph's, and
// the decoder libraries may have been detached already.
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
    PlayGraphPool(const PlayGraphPool&) = delete;
    PlayGraphPool& operator=(const PlayGraphPool&) = delete;

    // The last idle graph, or a new one; null only when out of memory.
    TqPlayGraph* Get();
    void Return(TqPlayGraph* graph);

  private:
    TimerPoolSource timer_pool_;
    CriticalSection lock_;
    std::vector<TqPlayGraph*> idle_;
};

} // namespace engine
