// A critical section with its lifetime, and the scoped guard every engine
// lock is held through.
#pragma once

#include <windows.h>

namespace engine {

class CriticalSection
{
public:
    CriticalSection() { InitializeCriticalSection(&section_); }
    ~CriticalSection() { DeleteCriticalSection(&section_); }
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void Enter() { EnterCriticalSection(&section_); }
    void Leave() { LeaveCriticalSection(&section_); }
    bool TryEnter() { return TryEnterCriticalSection(&section_) != FALSE; }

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
