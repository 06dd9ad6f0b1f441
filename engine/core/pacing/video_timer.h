// High-resolution timers shared by every port: one worker thread per
// processor sleeps until the earliest deadline (in performance-counter
// ticks) of the entries it holds and fires those that have passed. An entry
// that fell behind fires once per tick (the pool's period) until it has
// caught up. Each frame scheduler reaches the pool through its own CVideoTimer.
#pragma once

#include "engine/base/auto_lock.h"
#include "engine/base/wake_word.h"
#include "engine/core/pacing/timer_entry_clock.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

struct VideoTimerEntry;

// Called on the worker thread inside the worker's lock, with the fired flag
// of the entry's previous check.
using VideoTimerCallback = void (*)(VideoTimerEntry* entry, void* user, std::uint32_t fired_before);

struct VideoTimerEntry
{
    TimerEntryClock clock;
    VideoTimerCallback callback = nullptr;
    void* user = nullptr;
    // Given up by its timer while the worker was stuck in a callback: the
    // worker never calls it again, and drops and frees it once out of that
    // callback.
    std::atomic<bool> cancelled{false};
    // Asked by its timer: the next check fires at once and the deadlines
    // count on from there, dropping the fires it is behind by.
    std::atomic<bool> restart{false};
    // A period its timer asked for (counter ticks; 0 none), taken by the
    // worker before the entry's next check: the caller never waits for a
    // worker that may be inside a callback.
    std::atomic<std::int64_t> asked_period{0};
    // Set when the worker has freed the entry: shared with a timer that gave
    // it up while its callback ran, which learns from it that the callback
    // has returned.
    std::shared_ptr<std::atomic<bool>> freed;
};

class CVideoTimerPool
{
  public:
    // How the pool ends: at the end of the process every other thread has
    // gone already, perhaps inside its worker's lock.
    enum class Ending { kNormal, kProcessEnd };

    // Shared, so that a CVideoTimer outliving the pool's shutdown still finds
    // its worker's lock.
    static std::shared_ptr<CVideoTimerPool> Create(std::uint32_t period_ms);
    // Stops the multimedia timer and the workers and empties their lists; at
    // the process's end it only marks the workers gone, waiting for and
    // locking nothing.
    static void Destroy(std::shared_ptr<CVideoTimerPool>& pool, Ending ending = Ending::kNormal);

    std::uint32_t WorkerCount() const { return worker_count_; }

    CVideoTimerPool(const CVideoTimerPool&) = delete;
    CVideoTimerPool& operator=(const CVideoTimerPool&) = delete;
    ~CVideoTimerPool();

  private:
    friend class CVideoTimer;

    struct Worker;

    // What a worker's thread reads before it enters its loop, apart from the
    // pool: a thread that gets its first turn only after its pool has gone
    // (two busy cores can keep it waiting that long) reads nothing freed.
    // Freed by the last of its two holders, the thread and the pool.
    struct WorkerStart
    {
        LONG volatile holders = 2;
        // kWorkerCreated until the thread enters its loop (kWorkerRunning) or
        // the pool stops first (kWorkerCancelled).
        LONG volatile state = 0;
        Worker* worker = nullptr;
    };

    struct Worker
    {
        const CVideoTimerPool* pool = nullptr;
        HANDLE thread = nullptr;
        std::atomic<bool> stopping{false};
        // Moved when an entry is added or restarted or the pool stops, so
        // that the worker looks anew.
        WakeWord wake;
        // Set before the wake word moves when an entry is added or restarted:
        // the worker's next pass comes at once. (Its deadline is the worker's
        // own: a caller writing it could be overwritten by a pass under way.)
        std::atomic<bool> look_again{false};
        HANDLE ended_event = nullptr; // set when the thread leaves its loop
        WorkerStart* start = nullptr;
        std::vector<VideoTimerEntry*> entries;
        // The entry whose callback may be running: set before the worker
        // reads the entry's cancelled flag, cleared after the callback.
        std::atomic<VideoTimerEntry*> running{nullptr};
        // The earliest deadline of its entries (0: check at once); written
        // and read by the worker thread only.
        std::int64_t next_due = 0;
        // Counter value of the worker's last pass.
        std::int64_t last_pass = 0;
        CriticalSection lock;
        // Terminated, or gone with the process, while it may have held its
        // lock: nobody takes it again.
        bool abandoned = false;
    };

    CVideoTimerPool() = default;
    bool StartWorkers(std::uint32_t count);
    bool RaiseTimerResolution();
    void Shutdown(Ending ending);
    void StopWorkers();
    static void ReleaseStart(WorkerStart* start);
    bool LeastLoadedWorker(std::uint32_t* chosen);
    static bool LockWorker(Worker& worker);
    static DWORD WINAPI WorkerThread(LPVOID param);
    DWORD SleepBeforeNextPass(const Worker& worker) const;
    static void FreeCancelledEntries(Worker& worker);
    void CheckEntries(Worker& worker) const;

    std::unique_ptr<Worker[]> workers_;
    std::uint32_t worker_count_ = 0;
    bool resolution_raised_ = false;
    bool running_ = false;
    std::int64_t counter_frequency_ = 1;
    // The pool's period in counter ticks.
    std::int64_t tick_ = 1;
};

class CVideoTimer
{
  public:
    explicit CVideoTimer(std::shared_ptr<CVideoTimerPool> pool);
    virtual ~CVideoTimer();
    CVideoTimer(const CVideoTimer&) = delete;
    CVideoTimer& operator=(const CVideoTimer&) = delete;

    // 0, or -1 without a running pool, without memory or with an entry already made.
    int CreateEventTimer(float period_ms, VideoTimerCallback callback, void* user);
    // Takes effect at the entry's next check; takes no lock.
    void SetPeriod(float period_ms);
    // Fires on the next tick and at the period from then on, however far
    // behind the entry was. Takes no lock: safe while its worker is busy.
    void Restart();
    // True once no callback of this timer runs or will run again. False when
    // the worker stayed inside this timer's callback past the bound: the
    // entry is then cancelled and fires no more, and every later call
    // answers false until that callback has returned (without waiting).
    bool DestroyEventTimer();

    bool HasEntry() const { return entry_ != nullptr; }
    std::uint32_t WorkerIndex() const { return worker_index_; }

  private:
    std::shared_ptr<CVideoTimerPool> pool_;
    std::uint32_t worker_index_ = 0;
    std::unique_ptr<VideoTimerEntry> entry_;
    // The freed flag of an entry given up while its callback ran.
    std::shared_ptr<std::atomic<bool>> stuck_entry_freed_;
};

} // namespace engine
