#include "engine/core/pacing/video_timer.h"

#include "engine/base/lock_waits.h"

#include <mmsystem.h>

#include <algorithm>
#include <new>

namespace engine {
namespace {

constexpr DWORD kWorkerStopWaitMs = 2000;
constexpr DWORD kWorkerExitGraceMs = 50;
// A callback may run this long before a caller gives up waiting for it, and
// a worker inside one callback this long gets no new entries.
constexpr DWORD kCallbackWaitMs = 2000;
constexpr LONG kWorkerCreated = 0;
constexpr LONG kWorkerRunning = 1;
constexpr LONG kWorkerCancelled = 2;
constexpr UINT kTimerResolutionMs = 1;

std::int64_t performance_counter()
{
    LARGE_INTEGER value;
    QueryPerformanceCounter(&value);
    return value.QuadPart;
}

std::uint32_t processor_count()
{
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors > 0 ? info.dwNumberOfProcessors : 1;
}

} // namespace

std::shared_ptr<CVideoTimerPool> CVideoTimerPool::Create(std::uint32_t period_ms)
{
    std::shared_ptr<CVideoTimerPool> pool(new (std::nothrow) CVideoTimerPool);
    if (!pool)
        return nullptr;
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    pool->counter_frequency_ = frequency.QuadPart;
    pool->tick_ = timer_period_ticks(frequency.QuadPart, period_ms);
    pool->resolution_raised_ = pool->RaiseTimerResolution();
    pool->running_ = pool->StartWorkers(processor_count());
    if (!pool->running_) {
        pool->Shutdown(Ending::kNormal);
        return nullptr;
    }
    return pool;
}

void CVideoTimerPool::Destroy(std::shared_ptr<CVideoTimerPool>& pool, Ending ending)
{
    if (pool)
        pool->Shutdown(ending);
    pool.reset();
}

CVideoTimerPool::~CVideoTimerPool()
{
    Shutdown(Ending::kNormal);
}

bool CVideoTimerPool::StartWorkers(std::uint32_t count)
{
    workers_.reset(new (std::nothrow) Worker[count]);
    if (!workers_)
        return false;
    worker_count_ = count;
    for (std::uint32_t i = 0; i < count; ++i) {
        Worker& worker = workers_[i];
        worker.ended_event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        if (!worker.ended_event)
            return false;
        worker.pool = this;
        worker.start = new (std::nothrow) WorkerStart;
        if (!worker.start)
            return false;
        worker.start->worker = &worker;
        worker.thread = CreateThread(nullptr, 0, WorkerThread, worker.start, 0, &worker.thread_id);
        if (!worker.thread) {
            worker.start->holders = 1; // no thread will let go of it
            return false;
        }
    }
    return true;
}

void CVideoTimerPool::ReleaseStart(WorkerStart* start)
{
    if (InterlockedDecrement(&start->holders) == 0)
        delete start;
}

// The workers' timed waits end within a millisecond of their deadline only
// with the system's timer resolution raised.
bool CVideoTimerPool::RaiseTimerResolution()
{
    return timeBeginPeriod(kTimerResolutionMs) == TIMERR_NOERROR;
}

void CVideoTimerPool::Shutdown(Ending ending)
{
    if (ending == Ending::kProcessEnd) {
        // The system has ended every other thread, the workers among them,
        // and drops the raised timer resolution with the process.
        for (std::uint32_t i = 0; i < worker_count_; ++i)
            workers_[i].abandoned = true;
        resolution_raised_ = false;
    }
    if (resolution_raised_)
        timeEndPeriod(kTimerResolutionMs);
    resolution_raised_ = false;
    running_ = false;
    StopWorkers();
    for (std::uint32_t i = 0; i < worker_count_; ++i) {
        Worker& worker = workers_[i];
        if (!worker.abandoned) {
            // The entries belong to their CVideoTimers, but for those given
            // up; only the list goes.
            TakeAddedEntries(worker);
            FreeCancelledEntries(worker);
            worker.entries.clear();
        }
        for (HANDLE* handle : {&worker.thread, &worker.ended_event}) {
            if (*handle)
                CloseHandle(*handle);
            *handle = nullptr;
        }
        if (worker.start)
            ReleaseStart(worker.start);
        worker.start = nullptr;
    }
}

// A worker that has not entered its loop is cancelled: its thread returns
// as soon as it runs, reading only its start block. It is never terminated:
// cut off inside the system's own thread set-up, it would end the process.
// The others are waited for, all within one bound, to leave their loops or
// end, then briefly for their exits; one still in its loop at the bound
// (stuck in a callback) is terminated. A thread that has ended is not waited
// for, and a worker gone already is left alone.
void CVideoTimerPool::StopWorkers()
{
    for (std::uint32_t i = 0; i < worker_count_; ++i) {
        Worker& worker = workers_[i];
        if (!worker.thread || worker.abandoned)
            continue;
        worker.stopping = true;
        worker.wake.Wake();
        InterlockedCompareExchange(&worker.start->state, kWorkerCancelled, kWorkerCreated);
    }
    const DWORD started = GetTickCount();
    for (std::uint32_t i = 0; i < worker_count_; ++i) {
        Worker& worker = workers_[i];
        if (!worker.thread || worker.abandoned)
            continue;
        const DWORD elapsed = GetTickCount() - started;
        const DWORD left = elapsed < kWorkerStopWaitMs ? kWorkerStopWaitMs - elapsed : 0;
        if (worker.start->state == kWorkerCancelled) {
            // Ends at its first turn; past the bound it is left to end alone.
            WaitForSingleObject(worker.thread, left);
            continue;
        }
        const HANDLE out_of_loop[] = {worker.ended_event, worker.thread};
        if (WaitForMultipleObjects(2, out_of_loop, FALSE, left) == WAIT_TIMEOUT) {
            TerminateThread(worker.thread, static_cast<DWORD>(-1));
            worker.abandoned = true;
        }
    }
    const DWORD grace_started = GetTickCount();
    for (std::uint32_t i = 0; i < worker_count_; ++i) {
        const DWORD elapsed = GetTickCount() - grace_started;
        if (workers_[i].thread && workers_[i].start->state == kWorkerRunning && !workers_[i].abandoned &&
            elapsed < kWorkerExitGraceMs)
            WaitForSingleObject(workers_[i].thread, kWorkerExitGraceMs - elapsed);
    }
}

// Until the earliest deadline, or one tick after the last pass while an
// entry catches up (it fires once per tick, as with a periodic tick).
DWORD CVideoTimerPool::SleepBeforeNextPass(const Worker& worker) const
{
    if (worker.look_again.load())
        return 0;
    const std::int64_t due = worker.next_due;
    if (due == INT64_MAX)
        return INFINITE;
    const std::int64_t wake = std::max(due, worker.last_pass + tick_);
    const std::int64_t ahead = wake - performance_counter();
    if (ahead <= 0)
        return 0;
    const std::int64_t ms = (ahead * 1000 + counter_frequency_ - 1) / counter_frequency_;
    return static_cast<DWORD>(std::min<std::int64_t>(ms, INFINITE - 1));
}

DWORD WINAPI CVideoTimerPool::WorkerThread(LPVOID param)
{
    WorkerStart* start = static_cast<WorkerStart*>(param);
    const bool run = InterlockedCompareExchange(&start->state, kWorkerRunning, kWorkerCreated) == kWorkerCreated;
    Worker* const running = run ? start->worker : nullptr;
    ReleaseStart(start);
    if (!running)
        return 0; // its pool may be gone: nothing of it is read
    Worker& worker = *running;
    for (;;) {
        // Read before the deadline: a wake after this ends the sleep at once.
        const std::uint32_t seen = worker.wake.Value();
        if (worker.stopping)
            break;
        worker.wake.SleepWhile(seen, worker.pool->SleepBeforeNextPass(worker));
        if (worker.stopping)
            break;
        // Cleared before the added entries are taken and the entries'
        // restart flags read: an entry added or restarted after that makes
        // the next pass come at once.
        worker.look_again = false;
        TakeAddedEntries(worker);
        FreeCancelledEntries(worker);
        worker.pool->CheckEntries(worker);
    }
    SetEvent(worker.ended_event);
    return 0;
}

// On the worker's thread, which alone reads its list.
void CVideoTimerPool::CheckEntries(Worker& worker) const
{
    const std::int64_t now = performance_counter();
    if (now - worker.last_pass >= 2 * tick_) {
        // The ticks since the last pass would have fired nothing.
        for (VideoTimerEntry* entry : worker.entries)
            entry->clock.fired = 0;
    }
    worker.last_pass = now;
    for (VideoTimerEntry* entry : worker.entries) {
        // Marked running before the cancelled flag is read, the opposite
        // order of a timer giving its entry up: either the worker sees the
        // flag, or the timer sees the entry running and waits for it.
        worker.running_since = GetTickCount();
        worker.running = entry;
        if (!entry->cancelled) {
            if (entry->restart.exchange(false))
                entry->clock.deadline = 0;
            if (const std::int64_t period = entry->asked_period.exchange(0))
                entry->clock.period = period;
            const std::uint32_t fired_before = entry->clock.fired;
            if (check_timer_entry(entry->clock, performance_counter()))
                entry->callback(entry, entry->user, fired_before);
        }
        worker.running = nullptr;
        // Read after running is cleared, the opposite order of a waiting
        // timer: either it is woken, or it sees the callback returned.
        if (worker.return_waiters.load() > 0)
            worker.returned.Wake();
    }
    // An entry given up during this pass is freed now: the next pass may be
    // far away.
    FreeCancelledEntries(worker);
    std::int64_t next_due = INT64_MAX;
    for (VideoTimerEntry* entry : worker.entries)
        next_due = std::min(next_due, entry->clock.deadline);
    worker.next_due = next_due;
}

void CVideoTimerPool::TakeAddedEntries(Worker& worker)
{
    CAutoLock lock(worker.added_lock);
    if (worker.added.empty())
        return;
    try {
        worker.entries.insert(worker.entries.end(), worker.added.begin(), worker.added.end());
    } catch (const std::bad_alloc&) {
        return; // they wait for a pass that finds the memory
    }
    worker.added.clear();
}

// On the worker's thread, or once it has left its loop. Compacts in place:
// no allocation.
void CVideoTimerPool::FreeCancelledEntries(Worker& worker)
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < worker.entries.size(); ++i) {
        VideoTimerEntry* entry = worker.entries[i];
        if (entry->cancelled) {
            if (entry->freed)
                entry->freed->store(true);
            delete entry;
        } else {
            worker.entries[kept++] = entry;
        }
    }
    worker.entries.resize(kept);
}

// A worker stuck inside one callback: its entries would not fire.
bool CVideoTimerPool::StuckInCallback(const Worker& worker)
{
    return worker.running.load() && GetTickCount() - worker.running_since.load() >= kCallbackWaitMs;
}

// By the count of entries, the lowest-numbered on a tie; a worker gone or
// stuck is passed over.
bool CVideoTimerPool::LeastLoadedWorker(std::uint32_t* chosen) const
{
    std::size_t fewest = SIZE_MAX;
    for (std::uint32_t i = 0; i < worker_count_; ++i) {
        const Worker& worker = workers_[i];
        if (worker.abandoned || StuckInCallback(worker))
            continue;
        if (worker.load.load() < fewest) {
            fewest = worker.load.load();
            *chosen = i;
        }
    }
    return fewest != SIZE_MAX;
}

bool CVideoTimerPool::WaitForCallbackToReturn(Worker& worker, const VideoTimerEntry* entry,
                                              const std::atomic<bool>& freed)
{
    // Once freed, the entry's address may be another entry's.
    const auto returned = [&] { return worker.running.load() != entry || freed.load(); };
    if (returned())
        return true;
    // A callback that stops its own timer cannot wait for itself.
    if (GetCurrentThreadId() == worker.thread_id)
        return false;
    ThreadWait wait;
    wait.For(worker.thread_id);
    ++worker.return_waiters;
    const DWORD started = GetTickCount();
    bool done = false;
    for (;;) {
        const std::uint32_t seen = worker.returned.Value();
        done = returned();
        const DWORD waited = GetTickCount() - started;
        if (done || waited >= kCallbackWaitMs)
            break;
        // The event form wakes one sleeper: a second one looks again.
        worker.returned.SleepWhile(seen, std::min<DWORD>(kCallbackWaitMs - waited, kLockRecheckMs));
    }
    --worker.return_waiters;
    return done;
}

CVideoTimer::CVideoTimer(std::shared_ptr<CVideoTimerPool> pool) : pool_(std::move(pool))
{
}

CVideoTimer::~CVideoTimer()
{
    DestroyEventTimer();
}

int CVideoTimer::CreateEventTimer(float period_ms, VideoTimerCallback callback, void* user)
{
    OutputDebugStringA("CVideoTimer::CreateEventTimer\n");
    if (!pool_ || !pool_->running_ || entry_ || !callback)
        return -1;
    std::unique_ptr<VideoTimerEntry> entry(new (std::nothrow) VideoTimerEntry);
    if (!entry)
        return -1;
    try {
        entry->freed = std::make_shared<std::atomic<bool>>(false);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    entry->clock.period = timer_period_ticks(pool_->counter_frequency_, period_ms);
    entry->callback = callback;
    entry->user = user;
    std::uint32_t chosen = 0;
    if (!pool_->LeastLoadedWorker(&chosen))
        return -1;
    CVideoTimerPool::Worker& worker = pool_->workers_[chosen];
    try {
        CAutoLock lock(worker.added_lock);
        worker.added.push_back(entry.get());
    } catch (const std::bad_alloc&) {
        return -1;
    }
    ++worker.load;
    worker.look_again = true; // a new entry fires on the next tick
    worker.wake.Wake();
    worker_index_ = chosen;
    entry_ = std::move(entry);
    return 0;
}

void CVideoTimer::SetPeriod(float period_ms)
{
    if (pool_ && entry_)
        entry_->asked_period = timer_period_ticks(pool_->counter_frequency_, period_ms);
}

void CVideoTimer::Restart()
{
    if (!pool_ || !entry_)
        return;
    CVideoTimerPool::Worker& worker = pool_->workers_[worker_index_];
    entry_->restart = true;
    worker.look_again = true;
    worker.wake.Wake();
}

bool CVideoTimer::DestroyEventTimer()
{
    OutputDebugStringA("CVideoTimer::DestroyEventTimer\n");
    if (!entry_) {
        // A callback given up earlier may still run.
        if (stuck_entry_freed_ && !stuck_entry_freed_->load())
            return false;
        stuck_entry_freed_.reset();
        return true;
    }
    CVideoTimerPool::Worker& worker = pool_->workers_[worker_index_];
    if (worker.abandoned || !pool_->running_) {
        // No worker reads the list any more.
        entry_.reset();
        return true;
    }
    --worker.load;
    // From the flag on the worker frees it; nothing here may touch it after
    // this but the shared flag.
    VideoTimerEntry* entry = entry_.release();
    std::shared_ptr<std::atomic<bool>> freed = entry->freed;
    entry->cancelled = true;
    if (CVideoTimerPool::WaitForCallbackToReturn(worker, entry, *freed))
        return true;
    stuck_entry_freed_ = std::move(freed);
    return false;
}

} // namespace engine
