#include "engine/base/auto_lock.h"
#include "engine/base/lock_waits.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace engine {
namespace {

// Hang guard only.
constexpr DWORD kGuardMs = 20000;

void WaitUntil(const std::atomic<bool>& flag)
{
    const DWORD started = GetTickCount();
    while (!flag && GetTickCount() - started < kGuardMs)
        Sleep(1);
}

// Until `waiter` is noted as waiting for `holder`: it is then queued.
void WaitUntilQueued(DWORD waiter, DWORD holder)
{
    const DWORD started = GetTickCount();
    while (!WaitsFor(waiter, holder) && GetTickCount() - started < kGuardMs)
        Sleep(1);
}

void SpinFor(DWORD ms)
{
    const DWORD started = GetTickCount();
    while (GetTickCount() - started < ms) {
    }
}

// A thread that draws port after port takes the lock again as soon as it
// has let it go: a waiter must still get its turn at the next release.
TEST(CriticalSection, AWaiterIsNotPassedOverByAThreadThatTakesTheLockAgainAtOnce)
{
    CriticalSection lock;
    std::atomic<bool> busy_started{false};
    std::atomic<bool> stop{false};
    std::thread busy([&] {
        while (!stop) {
            CAutoLock held(lock);
            busy_started = true;
            SpinFor(2);
        }
    });
    WaitUntil(busy_started);
    const bool entered = EnterAwaiting(lock, 2000);
    stop = true;
    if (entered)
        lock.Leave();
    busy.join();
    EXPECT_TRUE(entered);
}

TEST(CriticalSection, WaitersGetTheLockInTheOrderTheyCame)
{
    CriticalSection lock;
    lock.Enter();
    const DWORD holder = GetCurrentThreadId();
    std::vector<int> order;
    std::vector<std::thread> waiters;
    for (int i = 0; i < 4; ++i) {
        std::atomic<DWORD> id{0};
        waiters.emplace_back([&, i] {
            id = GetCurrentThreadId();
            EnterAwaiting(lock, INFINITE);
            order.push_back(i);
            lock.Leave();
        });
        while (id == 0)
            Sleep(1);
        WaitUntilQueued(id, holder);
    }
    lock.Leave();
    for (std::thread& waiter : waiters)
        waiter.join();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

// A waiter that gives up leaves the queue: the lock is free at the release,
// not handed to a thread that no longer waits.
TEST(CriticalSection, AWaiterThatGivesUpLeavesTheQueue)
{
    CriticalSection lock;
    lock.Enter();
    bool entered = true;
    std::thread waiter([&] { entered = EnterAwaiting(lock, 50); });
    waiter.join();
    EXPECT_FALSE(entered);
    lock.Leave();
    bool free_again = false;
    std::thread other([&] {
        free_again = lock.TryEnter();
        if (free_again)
            lock.Leave();
    });
    other.join();
    EXPECT_TRUE(free_again);
    EXPECT_EQ(lock.Owner(), 0u);
}

// The holder re-enters while others wait, and hands the lock on only at its
// last Leave.
TEST(CriticalSection, TheHolderReentersAheadOfWaiters)
{
    CriticalSection lock;
    lock.Enter();
    std::atomic<bool> entered{false};
    std::atomic<DWORD> waiter_id{0};
    std::thread waiter([&] {
        waiter_id = GetCurrentThreadId();
        EnterAwaiting(lock, INFINITE);
        entered = true;
        lock.Leave();
    });
    while (waiter_id == 0)
        Sleep(1);
    WaitUntilQueued(waiter_id, GetCurrentThreadId());
    EXPECT_TRUE(lock.TryEnter());
    lock.Enter();
    lock.Leave();
    lock.Leave();
    Sleep(20);
    EXPECT_FALSE(entered);
    EXPECT_EQ(lock.Owner(), GetCurrentThreadId());
    lock.Leave();
    waiter.join();
    EXPECT_TRUE(entered);
}

// A port lock whose holder starts to wait for the waiting thread only after
// that thread queued: the waiter sees it and gives up instead of waiting out
// the holder's bound.
TEST(CriticalSection, AQueuedWaiterGivesUpOnceTheHolderWaitsForIt)
{
    CriticalSection lock;
    std::atomic<DWORD> waiter_id{0};
    std::atomic<bool> result{true};
    std::atomic<bool> done{false};
    lock.Enter();
    std::thread waiter([&] {
        waiter_id = GetCurrentThreadId();
        result = EnterUnlessAwaited(lock);
        done = true;
        if (result)
            lock.Leave();
    });
    while (waiter_id == 0)
        Sleep(1);
    Sleep(30); // queued by now, seeing a holder that waits for nobody
    {
        ThreadWait wait;
        wait.For(waiter_id);
        WaitUntil(done);
    }
    lock.Leave();
    waiter.join();
    EXPECT_FALSE(result);
}

} // namespace
} // namespace engine
