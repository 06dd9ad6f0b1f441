// A critical section that its holder may take again.
#pragma once

#include <windows.h>

namespace ui {

// Not copyable: a CRITICAL_SECTION must stay at the address where it was initialised.
class CriticalSection
{
  public:
    CriticalSection() { InitializeCriticalSection(&section_); }
    ~CriticalSection() { DeleteCriticalSection(&section_); }
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    // Each Lock, including a repeated one by the thread that holds the section, needs its own
    // matching Unlock.
    void Lock() { EnterCriticalSection(&section_); }
    void Unlock() { LeaveCriticalSection(&section_); }

  private:
    CRITICAL_SECTION section_;
};

class CriticalSectionLock
{
  public:
    // Holds the section from construction until the lock object goes out of scope, including on an
    // exception.
    explicit CriticalSectionLock(CriticalSection& section) : section_(section) { section_.Lock(); }
    ~CriticalSectionLock() { section_.Unlock(); }
    CriticalSectionLock(const CriticalSectionLock&) = delete;
    CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

  private:
    // A reference, so the section must outlive every lock taken on it.
    CriticalSection& section_;
};

} // namespace ui
