// A critical section with its lifetime, and the scoped guard every engine
// lock is held through. Each thread counts the engine locks it holds: the
// processor guard (processor_guard.h) jumps out of a fault only when the
// guarded body holds none that it entered itself, so that no lock is ever
// left held by a jump that skips its Leave. Each lock knows the thread that
// holds it, for the waits of lock_waits.h.
#pragma once

#include <windows.h>

#include <atomic>

namespace engine {

// Engine locks the calling thread holds now (re-entries count each time).
inline thread_local int t_engine_locks_held = 0;

class CriticalSection
{
public:
    CriticalSection() { InitializeCriticalSection(&section_); }
    ~CriticalSection() { DeleteCriticalSection(&section_); }
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void Enter()
    {
        EnterCriticalSection(&section_);
        Entered();
    }
    void Leave()
    {
        --t_engine_locks_held;
        if (--depth_ == 0)
            owner_.store(0);
        LeaveCriticalSection(&section_);
    }
    bool TryEnter()
    {
        if (TryEnterCriticalSection(&section_) == FALSE)
            return false;
        Entered();
        return true;
    }
    // The thread that holds it, or 0.
    DWORD Owner() const { return owner_.load(); }

private:
    void Entered()
    {
        ++t_engine_locks_held;
        if (depth_++ == 0)
            owner_.store(GetCurrentThreadId());
    }

    CRITICAL_SECTION section_;
    // Written by the holder only.
    int depth_ = 0;
    std::atomic<DWORD> owner_{0};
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
