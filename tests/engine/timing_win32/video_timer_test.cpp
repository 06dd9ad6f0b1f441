#include "engine/core/pacing/video_timer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

namespace engine {
namespace {

std::int64_t counter_now()
{
    LARGE_INTEGER value;
    QueryPerformanceCounter(&value);
    return value.QuadPart;
}

std::int64_t counter_frequency()
{
    LARGE_INTEGER value;
    QueryPerformanceFrequency(&value);
    return value.QuadPart;
}

// Counter values of every fire, and an event set once a fire reaches `stop_at`.
struct FireLog
{
    std::vector<std::int64_t> times = std::vector<std::int64_t>(4096);
    std::atomic<std::size_t> count{0};
    std::atomic<std::int64_t> stop_at{INT64_MAX};
    HANDLE reached = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ~FireLog() { CloseHandle(reached); }

    static void Record(VideoTimerEntry*, void* user, std::uint32_t)
    {
        auto* log = static_cast<FireLog*>(user);
        const std::int64_t now = counter_now();
        const std::size_t n = log->count.load();
        if (n < log->times.size()) {
            log->times[n] = now;
            log->count = n + 1;
        }
        if (now >= log->stop_at)
            SetEvent(log->reached);
    }
};

void Ignore(VideoTimerEntry*, void*, std::uint32_t)
{
}

bool WaitUntilFired(const FireLog& log, std::size_t count, DWORD ms)
{
    const DWORD start = GetTickCount();
    while (log.count.load() < count) {
        if (GetTickCount() - start > ms)
            return false;
        Sleep(1);
    }
    return true;
}

class VideoTimerTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_NE(pool, nullptr); }
    void TearDown() override { CVideoTimerPool::Destroy(pool); }

    std::shared_ptr<CVideoTimerPool> pool = CVideoTimerPool::Create(1);
};

TEST_F(VideoTimerTest, FortyMillisecondEntryFires250TimesInTenSeconds)
{
    FireLog log;
    const std::int64_t frequency = counter_frequency();
    CVideoTimer timer(pool);
    const std::int64_t started = counter_now();
    log.stop_at = started + 10 * frequency + frequency / 10;
    ASSERT_EQ(timer.CreateEventTimer(40.0f, FireLog::Record, &log), 0);
    ASSERT_EQ(WaitForSingleObject(log.reached, 20000), WAIT_OBJECT_0);
    timer.DestroyEventTimer();

    ASSERT_GT(log.count.load(), 0u);
    const std::int64_t first = log.times[0];
    const std::int64_t window_end = first + 10 * frequency;
    std::size_t in_window = 0;
    for (std::size_t i = 0; i < log.count.load(); ++i)
        in_window += log.times[i] < window_end ? 1 : 0;
    EXPECT_GE(in_window, 248u);
    EXPECT_LE(in_window, 252u);
}

TEST_F(VideoTimerTest, NewEntryFiresOnTheFirstTick)
{
    FireLog log;
    log.stop_at = 0; // the first fire sets the event
    CVideoTimer timer(pool);
    const std::int64_t started = counter_now();
    ASSERT_EQ(timer.CreateEventTimer(10000.0f, FireLog::Record, &log), 0);
    ASSERT_EQ(WaitForSingleObject(log.reached, 2000), WAIT_OBJECT_0);
    // A 10 s period, yet the first fire comes with the next 1 ms tick (bound generous for a loaded host).
    EXPECT_LT(log.times[0] - started, counter_frequency() / 4);
}

TEST_F(VideoTimerTest, EntriesGoToTheWorkerWithFewestEntries)
{
    const std::uint32_t workers = pool->WorkerCount();
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    EXPECT_EQ(workers, info.dwNumberOfProcessors);

    std::vector<std::unique_ptr<CVideoTimer>> timers;
    for (std::uint32_t i = 0; i <= workers; ++i) {
        timers.push_back(std::make_unique<CVideoTimer>(pool));
        ASSERT_EQ(timers.back()->CreateEventTimer(1000.0f, Ignore, nullptr), 0);
        EXPECT_EQ(timers.back()->WorkerIndex(), i % workers) << "timer " << i;
    }
    if (workers < 2)
        return;
    // Worker 1 now holds the fewest: the next entry goes there.
    timers[1]->DestroyEventTimer();
    CVideoTimer next(pool);
    ASSERT_EQ(next.CreateEventTimer(1000.0f, Ignore, nullptr), 0);
    EXPECT_EQ(next.WorkerIndex(), 1u);
}

TEST_F(VideoTimerTest, NoCallbackAfterDestroyEventTimerReturns)
{
    FireLog log;
    log.stop_at = 0;
    CVideoTimer timer(pool);
    ASSERT_EQ(timer.CreateEventTimer(4.0f, FireLog::Record, &log), 0);
    ASSERT_EQ(WaitForSingleObject(log.reached, 2000), WAIT_OBJECT_0);
    timer.DestroyEventTimer();
    EXPECT_FALSE(timer.HasEntry());
    const std::size_t fired = log.count.load();
    Sleep(50);
    EXPECT_EQ(log.count.load(), fired);
}

// A callback that can be held inside until released.
struct HeldCallback
{
    std::atomic<bool> hold{false};
    std::atomic<int> fires{0};
    HANDLE entered = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ~HeldCallback()
    {
        SetEvent(release);
        CloseHandle(entered);
        CloseHandle(release);
    }

    static void Fire(VideoTimerEntry*, void* user, std::uint32_t)
    {
        auto* held = static_cast<HeldCallback*>(user);
        ++held->fires;
        if (held->hold.exchange(false)) {
            SetEvent(held->entered);
            WaitForSingleObject(held->release, 20000);
        }
    }
};

// The timer's entry made with `held`, whose first fire is held inside.
bool HeldInFirstFire(CVideoTimer& timer, HeldCallback& held, float period_ms)
{
    held.hold = true;
    return timer.CreateEventTimer(period_ms, HeldCallback::Fire, &held) == 0 &&
           WaitForSingleObject(held.entered, 3000) == WAIT_OBJECT_0;
}

bool StopsWithin(CVideoTimer& timer, DWORD ms)
{
    const DWORD start = GetTickCount();
    while (!timer.DestroyEventTimer()) {
        if (GetTickCount() - start > ms)
            return false;
        Sleep(5);
    }
    return true;
}

TEST_F(VideoTimerTest, TimerWhoseCallbackIsStuckDoesNotStopUntilThatCallbackHasReturned)
{
    HeldCallback held;
    CVideoTimer timer(pool);
    ASSERT_TRUE(HeldInFirstFire(timer, held, 10.0f));
    EXPECT_FALSE(timer.DestroyEventTimer());
    EXPECT_FALSE(timer.HasEntry());
    // Asked again, still false, and at once: whoever stops it may free what
    // the callback reads only once it has returned.
    const DWORD again = GetTickCount();
    EXPECT_FALSE(timer.DestroyEventTimer());
    EXPECT_LT(GetTickCount() - again, 500u);
    const int fires = held.fires;
    SetEvent(held.release);
    EXPECT_TRUE(StopsWithin(timer, 3000));
    Sleep(50);
    EXPECT_EQ(held.fires, fires);
}

TEST_F(VideoTimerTest, EntryOnAWorkerStuckInAnotherCallbackStopsAtOnceAndNeverFiresAgain)
{
    // Entries go to the workers in turn: the first and the one a round later share worker 0.
    const std::uint32_t workers = pool->WorkerCount();
    HeldCallback stuck;
    HeldCallback other;
    std::vector<std::unique_ptr<CVideoTimer>> timers;
    for (std::uint32_t i = 0; i <= workers; ++i) {
        timers.push_back(std::make_unique<CVideoTimer>(pool));
        HeldCallback* callback = i == 0 ? &stuck : i == workers ? &other : nullptr;
        ASSERT_EQ(timers.back()->CreateEventTimer(10.0f, callback ? HeldCallback::Fire : Ignore, callback), 0);
    }
    ASSERT_EQ(timers[0]->WorkerIndex(), timers[workers]->WorkerIndex());
    stuck.hold = true;
    ASSERT_EQ(WaitForSingleObject(stuck.entered, 3000), WAIT_OBJECT_0);
    EXPECT_TRUE(timers[workers]->DestroyEventTimer());
    const int fires = other.fires;
    SetEvent(stuck.release);
    EXPECT_TRUE(StopsWithin(*timers[0], 3000));
    Sleep(50);
    EXPECT_EQ(other.fires, fires);
}

// A new period (a port made faster) is taken while the worker is inside the
// entry's callback, without waiting for it: the callback may be a caller's,
// which may call back into the engine.
TEST_F(VideoTimerTest, APeriodAskedWhileItsCallbackRunsIsTakenWithoutWaiting)
{
    HeldCallback held;
    CVideoTimer timer(pool);
    ASSERT_TRUE(HeldInFirstFire(timer, held, 1000.0f));
    const DWORD asked = GetTickCount();
    timer.SetPeriod(10.0f);
    // A wait for the worker would last its whole 2 s bound.
    EXPECT_LT(GetTickCount() - asked, 1000u);
    SetEvent(held.release);
    const DWORD released = GetTickCount();
    while (held.fires < 10 && GetTickCount() - released < 3000)
        Sleep(5);
    EXPECT_GE(held.fires, 10) << "the 1 s period was kept";
    EXPECT_TRUE(StopsWithin(timer, 3000));
}

// A restart is seen by the worker's next pass, however far away the entry's
// deadline was and whatever pass was under way when it was asked.
TEST_F(VideoTimerTest, RestartFiresOnTheNextTickEveryTime)
{
    FireLog log;
    CVideoTimer timer(pool);
    // Another entry on the same worker keeps it passing every millisecond.
    std::vector<std::unique_ptr<CVideoTimer>> busy;
    for (std::uint32_t i = 0; i < pool->WorkerCount(); ++i) {
        busy.push_back(std::make_unique<CVideoTimer>(pool));
        ASSERT_EQ(busy.back()->CreateEventTimer(1.0f, Ignore, nullptr), 0);
    }
    ASSERT_EQ(timer.CreateEventTimer(2000.0f, FireLog::Record, &log), 0);
    const std::int64_t frequency = counter_frequency();
    ASSERT_TRUE(WaitUntilFired(log, 1, 2000));
    for (int i = 0; i < 40; ++i) {
        const std::size_t before = log.count.load();
        const std::int64_t asked = counter_now();
        timer.Restart();
        ASSERT_TRUE(WaitUntilFired(log, before + 1, 2000)) << "restart " << i;
        // Far below the 2 s period (bound generous for a loaded host).
        EXPECT_LT(log.times[before] - asked, frequency / 4) << "restart " << i;
        Sleep(i % 7);
    }
}

// A callback that outlasts its period many times, as a draw onto a slow
// display does: its worker runs behind and starts each pass at once.
void OutlastItsPeriod(VideoTimerEntry*, void*, std::uint32_t)
{
    const std::int64_t until = counter_now() + counter_frequency() / 50;
    while (counter_now() < until) {
    }
}

// Busy workers keep no timer waiting: a new entry still finds a worker, and
// every stop answers true once the callback in flight has returned.
TEST_F(VideoTimerTest, BusyWorkersKeepNoTimerWaiting)
{
    std::vector<std::unique_ptr<CVideoTimer>> busy;
    for (std::uint32_t i = 0; i < pool->WorkerCount(); ++i) {
        busy.push_back(std::make_unique<CVideoTimer>(pool));
        ASSERT_EQ(busy.back()->CreateEventTimer(1.0f, OutlastItsPeriod, nullptr), 0) << "timer " << i;
    }
    Sleep(100);
    CVideoTimer late(pool);
    EXPECT_EQ(late.CreateEventTimer(1.0f, OutlastItsPeriod, nullptr), 0);
    for (std::size_t i = 0; i < busy.size(); ++i)
        EXPECT_TRUE(busy[i]->DestroyEventTimer()) << "timer " << i;
    EXPECT_TRUE(late.DestroyEventTimer());
}

TEST(VideoTimerPool, TimerOutlivingThePoolShutdownIsSafe)
{
    std::shared_ptr<CVideoTimerPool> pool = CVideoTimerPool::Create(1);
    ASSERT_NE(pool, nullptr);
    CVideoTimer timer(pool);
    ASSERT_EQ(timer.CreateEventTimer(40.0f, Ignore, nullptr), 0);
    CVideoTimerPool::Destroy(pool);
    timer.SetPeriod(20.0f);
    timer.DestroyEventTimer();
    EXPECT_EQ(timer.CreateEventTimer(40.0f, Ignore, nullptr), -1);
}

TEST(VideoTimerPool, TimerWithoutPoolRefusesEntries)
{
    CVideoTimer timer(nullptr);
    EXPECT_EQ(timer.CreateEventTimer(40.0f, Ignore, nullptr), -1);
    timer.SetPeriod(20.0f);
    timer.DestroyEventTimer();
}

} // namespace
} // namespace engine
