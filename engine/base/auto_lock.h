// A critical section with its lifetime, and the scoped guard every engine
// lock is held through. Each thread counts the engine locks it holds: the
// processor guard (processor_guard.h) jumps out of a fault only when the
// guarded body holds none that it entered itself, so that no lock is ever
// left held by a jump that skips its Leave.
#pragma once

#include <windows.h>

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
        ++t_engine_locks_held;
    }
    void Leave()
    {
        --t_engine_locks_held;
        LeaveCriticalSection(&section_);
    }
    bool TryEnter()
    {
        if (TryEnterCriticalSection(&section_) == FALSE)
            return false;
        ++t_engine_locks_held;
        return true;
    }

private:
    CRITICAL_SECTION section_;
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
