// The lock every engine lock is, and the scoped guard it is held through.
// It is handed over at each release to the thread that has waited longest,
// so a thread that takes it again at once (a timer worker drawing port
// after port) queues behind those already waiting instead of keeping them
// out, and a waiter sleeps until it is its turn instead of polling. Each
// thread counts the engine locks it holds: the processor guard
// (processor_guard.h) jumps out of a fault only when the guarded body holds
// none that it entered itself, so that no lock is ever left held by a jump
// that skips its Leave. Each lock knows the thread that holds it, for the
// waits of lock_waits.h.
#pragma once

#include "engine/base/wake_word.h"

#include <windows.h>

#include <atomic>

namespace engine {

// Engine locks the calling thread holds now (re-entries count each time).
inline thread_local int t_engine_locks_held = 0;

class CriticalSection
{
public:
    CriticalSection() { InitializeCriticalSectionAndSpinCount(&queue_lock_, kQueueSpin); }
    ~CriticalSection() { DeleteCriticalSection(&queue_lock_); }
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void Enter()
    {
        EnterWhile([] { return true; }, INFINITE);
    }
    void Leave()
    {
        --t_engine_locks_held;
        if (--depth_ > 0)
            return;
        QueueScope queue(queue_lock_);
        Waiter* next = first_;
        if (!next) {
            owner_.store(0);
            return;
        }
        first_ = next->next;
        if (!first_)
            last_ = nullptr;
        owner_.store(next->thread);
        depth_ = 1;
        // The waiter leaves its wait only after taking the queue lock once
        // more, so it is still there while it is woken.
        next->granted.store(true);
        next->wake.Wake();
    }
    bool TryEnter()
    {
        const DWORD self = GetCurrentThreadId();
        {
            QueueScope queue(queue_lock_);
            if (!TakeIfFree(self))
                return false;
        }
        ++t_engine_locks_held;
        return true;
    }
    // Waits for its turn as long as keep_waiting() answers true; it is asked
    // before the first sleep and then at least every recheck_ms. False, not
    // holding the lock, once it answers false.
    template <typename KeepWaiting> bool EnterWhile(KeepWaiting keep_waiting, DWORD recheck_ms)
    {
        const DWORD self = GetCurrentThreadId();
        {
            QueueScope queue(queue_lock_);
            if (TakeIfFree(self)) {
                ++t_engine_locks_held;
                return true;
            }
        }
        return WaitForTurn(self, keep_waiting, recheck_ms);
    }
    // The thread that holds it, or 0.
    DWORD Owner() const { return owner_.load(); }

private:
    static constexpr DWORD kQueueSpin = 1000;

    struct Waiter
    {
        explicit Waiter(DWORD waiting_thread) : thread(waiting_thread) {}
        const DWORD thread;
        std::atomic<bool> granted{false};
        WakeWord wake;
        Waiter* next = nullptr;
    };

    class QueueScope
    {
      public:
        explicit QueueScope(CRITICAL_SECTION& lock) : lock_(lock) { EnterCriticalSection(&lock_); }
        ~QueueScope() { LeaveCriticalSection(&lock_); }
        QueueScope(const QueueScope&) = delete;
        QueueScope& operator=(const QueueScope&) = delete;

      private:
        CRITICAL_SECTION& lock_;
    };

    // The caller holds the queue lock. A thread already waiting keeps its
    // turn: a free lock with waiters is never free, as Leave hands it on.
    bool TakeIfFree(DWORD self)
    {
        if (owner_.load() == self) {
            ++depth_;
            return true;
        }
        if (owner_.load() != 0)
            return false;
        owner_.store(self);
        depth_ = 1;
        return true;
    }

    template <typename KeepWaiting> bool WaitForTurn(DWORD self, KeepWaiting& keep_waiting, DWORD recheck_ms)
    {
        Waiter waiter(self);
        {
            QueueScope queue(queue_lock_);
            if (TakeIfFree(self)) {
                ++t_engine_locks_held;
                return true;
            }
            (last_ ? last_->next : first_) = &waiter;
            last_ = &waiter;
        }
        for (;;) {
            const std::uint32_t seen = waiter.wake.Value();
            if (waiter.granted.load())
                break;
            if (!keep_waiting()) {
                QueueScope queue(queue_lock_);
                if (waiter.granted.load())
                    break;
                Unlink(&waiter);
                return false;
            }
            waiter.wake.SleepWhile(seen, recheck_ms);
        }
        // The releasing thread is done with the waiter once it has let go
        // of the queue lock.
        QueueScope handed_over(queue_lock_);
        ++t_engine_locks_held;
        return true;
    }

    // The caller holds the queue lock.
    void Unlink(Waiter* waiter)
    {
        Waiter* before = nullptr;
        for (Waiter* at = first_; at != waiter; at = at->next)
            before = at;
        (before ? before->next : first_) = waiter->next;
        if (last_ == waiter)
            last_ = before;
    }

    // Held only to change the fields below, never while waiting.
    CRITICAL_SECTION queue_lock_;
    // Written by the holder, and by Leave for the thread it hands over to.
    int depth_ = 0;
    std::atomic<DWORD> owner_{0};
    // Threads waiting for their turn, longest first; each waiter lives on
    // its own thread's stack.
    Waiter* first_ = nullptr;
    Waiter* last_ = nullptr;
};

class CAutoLock
{
public:
    explicit CAutoLock(CriticalSection& lock) : lock_(lock) { lock_.Enter(); }
    ~CAutoLock() { lock_.Leave(); }
    CAutoLock(const CAutoLock&) = delete;
    CAutoLock& operator=(const CAutoLock&) = delete;

private:
    CriticalSection& lock_;
};

} // namespace engine
