// Waits of a thread that may hold a port's lock, noted where every thread
// can see them. A caller's callback that calls back into the engine runs on
// a thread that a stop, play or close of its port may be waiting for (the
// port's timer worker, play thread or sound thread, or a caller redrawing
// the port's last picture); if the callback then waited for the port's lock
// in turn, both would wait until the holder's bound ran out. A thread that
// the lock's holder waits for, directly or through threads that wait in
// turn, does not wait for that lock: its export answers at once.
#pragma once

#include "engine/base/auto_lock.h"

#include <windows.h>

#include <atomic>

namespace engine {

namespace lock_waits_detail {

// One slot per waiting thread; a full table only leaves a wait unnoted.
constexpr int kSlots = 64;
// Threads that wait for threads that wait: deeper chains are not followed.
constexpr int kChainDepth = 8;

struct Slot
{
    std::atomic<DWORD> waiter{0};
    std::atomic<DWORD> awaited{0};
};

inline Slot g_slots[kSlots];

// The thread `waiter` waits for now, or 0.
inline DWORD AwaitedBy(DWORD waiter)
{
    for (Slot& slot : g_slots)
        if (slot.waiter.load() == waiter)
            return slot.awaited.load();
    return 0;
}

} // namespace lock_waits_detail

// Notes, for its life, that the calling thread waits for another thread.
class ThreadWait
{
  public:
    ThreadWait()
    {
        const DWORD self = GetCurrentThreadId();
        for (lock_waits_detail::Slot& slot : lock_waits_detail::g_slots) {
            DWORD free = 0;
            if (slot.waiter.compare_exchange_strong(free, self)) {
                slot_ = &slot;
                return;
            }
        }
    }
    ~ThreadWait()
    {
        if (slot_) {
            slot_->awaited.store(0);
            slot_->waiter.store(0);
        }
    }
    ThreadWait(const ThreadWait&) = delete;
    ThreadWait& operator=(const ThreadWait&) = delete;

    // The thread waited for now (0: none); it may change while waiting for a
    // lock that passes from thread to thread.
    void For(DWORD thread)
    {
        if (slot_)
            slot_->awaited.store(thread);
    }

  private:
    lock_waits_detail::Slot* slot_ = nullptr;
};

// True when `waiter` waits for `target`, directly or through threads that
// wait in turn.
inline bool WaitsFor(DWORD waiter, DWORD target)
{
    for (int depth = 0; waiter != 0 && depth < lock_waits_detail::kChainDepth; ++depth) {
        waiter = lock_waits_detail::AwaitedBy(waiter);
        if (waiter == target)
            return true;
    }
    return false;
}

// How often a thread waiting for its turn at a lock looks again at what it
// waits for: the lock passes from thread to thread meanwhile.
constexpr DWORD kLockRecheckMs = 10;

// Enters `lock` within bound_ms (INFINITE: no bound), noting meanwhile that
// the calling thread waits for its holder.
inline bool EnterAwaiting(CriticalSection& lock, DWORD bound_ms)
{
    if (lock.TryEnter())
        return true;
    ThreadWait wait;
    const DWORD started = GetTickCount();
    return lock.EnterWhile(
        [&] {
            wait.For(lock.Owner());
            return bound_ms == INFINITE || GetTickCount() - started < bound_ms;
        },
        kLockRecheckMs);
}

// EnterAwaiting without a bound, for a scope.
class AwaitingLock
{
  public:
    explicit AwaitingLock(CriticalSection& lock) : lock_(lock) { EnterAwaiting(lock_, INFINITE); }
    ~AwaitingLock() { lock_.Leave(); }
    AwaitingLock(const AwaitingLock&) = delete;
    AwaitingLock& operator=(const AwaitingLock&) = delete;

  private:
    CriticalSection& lock_;
};

// Enters a port's lock, unless its holder waits for the calling thread:
// false then, at once.
inline bool EnterUnlessAwaited(CriticalSection& lock)
{
    const DWORD self = GetCurrentThreadId();
    return lock.EnterWhile([&] { return !WaitsFor(lock.Owner(), self); }, kLockRecheckMs);
}

// Waits up to bound_ms for a thread to end, noting meanwhile that the
// calling thread waits for it. True once it has ended.
inline bool WaitForThreadEnd(HANDLE thread, DWORD bound_ms)
{
    if (WaitForSingleObject(thread, 0) == WAIT_OBJECT_0)
        return true;
    ThreadWait wait;
    wait.For(GetThreadId(thread));
    return WaitForSingleObject(thread, bound_ms) == WAIT_OBJECT_0;
}

} // namespace engine
