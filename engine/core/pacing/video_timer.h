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

// Called on the worker thread, with the fired flag of the entry's previous
// check.
using VideoTimerCallback = void (*)(VideoTimerEntry* entry, void* user, std::uint32_t fired_before);

struct VideoTimerEntry
{
    TimerEntryClock clock;
    VideoTimerCallback callback = nullptr;
    void* user = nullptr;
    // Given up by its timer: the worker never calls it again, and drops and
    // frees it once out of any callback of it.
    std::atomic<bool> cancelled{false};
    // Asked by its timer: the next check fires at once and the deadlines
    // count on from there, dropping the fires it is behind by.
    std::atomic<bool> restart{false};
    // A period its timer asked for (counter ticks; 0 none), taken by the
    // worker before the entry's next check: the caller never waits for a
    // worker that may be inside a callback.
    std::atomic<std::int64_t> asked_period{0};
    // Set when the worker has freed the entry: shared with the timer that
    // gave it up, which learns from it that a callback it gave up waiting
    // for has returned.
    std::shared_ptr<std::atomic<bool>> freed;
};

class CVideoTimerPool
{
  public:
    // How the pool ends: at the end of the process every other thread has
    // gone already, perhaps inside a pass or a lock.
    enum class Ending { kNormal, kProcessEnd };

    // Shared, so that a CVideoTimer outliving the pool's shutdown still finds
    // its worker.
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
        DWORD thread_id = 0;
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
        // The worker's own list: nobody else reads it while the thread runs.
        std::vector<VideoTimerEntry*> entries;
        // Entries made since the worker's last pass, which takes them into
        // its list; held only to move them, never across a callback, so
        // that a busy worker keeps no timer waiting.
        CriticalSection added_lock;
        std::vector<VideoTimerEntry*> added;
        // Entries of timers that have not given them up: what the next
        // entry's worker is chosen by.
        std::atomic<std::size_t> load{0};
        // The entry whose callback may be running: set before the worker
        // reads the entry's cancelled flag, cleared after the callback.
        std::atomic<VideoTimerEntry*> running{nullptr};
        // When the callback of `running` began (GetTickCount).
        std::atomic<DWORD> running_since{0};
        // Moved after a callback returns while a timer waits for it.
        WakeWord returned;
        std::atomic<int> return_waiters{0};
        // The earliest deadline of its entries (0: check at once); written
        // and read by the worker thread only.
        std::int64_t next_due = 0;
        // Counter value of the worker's last pass.
        std::int64_t last_pass = 0;
        // Terminated, or gone with the process, while it may have been in
        // a pass: nobody touches its lists again.
        bool abandoned = false;
    };

    CVideoTimerPool() = default;
    bool StartWorkers(std::uint32_t count);
    bool RaiseTimerResolution();
    void Shutdown(Ending ending);
    void StopWorkers();
    static void ReleaseStart(WorkerStart* start);
    bool LeastLoadedWorker(std::uint32_t* chosen) const;
    static bool StuckInCallback(const Worker& worker);
    // Waits up to the bound for the callback of a given-up entry to return,
    // noting meanwhile that the calling thread waits for the worker.
    static bool WaitForCallbackToReturn(Worker& worker, const VideoTimerEntry* entry,
                                        const std::atomic<bool>& freed);
    static DWORD WINAPI WorkerThread(LPVOID param);
    DWORD SleepBeforeNextPass(const Worker& worker) const;
    static void TakeAddedEntries(Worker& worker);
    static void FreeCancelledEntries(Worker& worker);
    void CheckEntries(Worker& worker) const;

    std::unique_ptr<Worker[]> workers_;
    std::uint32_t worker_count_ = 0;
    bool resolution_raised_ = false;
    std::atomic<bool> running_{false};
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
    // True once no callback of this timer runs or will run again: the entry
    // is given up by a flag its worker reads before each callback, and only
    // the callback in flight, if any, is waited for. False when that
    // callback did not return within the bound (or is the calling thread's
    // own): the entry fires no more, and every later call answers false
    // until that callback has returned (without waiting).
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
