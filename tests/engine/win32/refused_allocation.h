// Running out of memory inside one module, on demand: while a
// RefusedAllocation lives, the next allocation (or the next n) of the named
// module on this thread fails (its C runtime's malloc, replaced in its
// import table), or those after the first `granted` ones; the ones after
// them and those of other threads work. One at a time.
#pragma once

#include "tests/engine/win32/import_slot.h"

#include <windows.h>

#include <cstddef>

class RefusedAllocation
{
  public:
    // module: a loaded module's name, or null for the program itself.
    explicit RefusedAllocation(const char* module, int refusals = 1, int granted = 0)
        : module_(GetModuleHandleA(module))
    {
        refusals_ = refusals;
        granted_ = granted;
        asked_ = 0;
        thread_ = GetCurrentThreadId();
        void* held = ReplaceImport(module_, "malloc", reinterpret_cast<void*>(&Malloc));
        installed_ = held != nullptr;
        if (installed_)
            real_ = reinterpret_cast<MallocFn>(held);
    }
    // real_ stays: another thread may still be inside Malloc.
    ~RefusedAllocation()
    {
        if (installed_)
            ReplaceImport(module_, "malloc", reinterpret_cast<void*>(real_));
    }
    RefusedAllocation(const RefusedAllocation&) = delete;
    RefusedAllocation& operator=(const RefusedAllocation&) = delete;

    bool installed() const { return installed_; }
    // A refused allocation was asked for.
    bool refused() const { return asked_ > 0; }

  private:
    using MallocFn = void*(__cdecl*)(std::size_t);
    static void* __cdecl Malloc(std::size_t size)
    {
        if (GetCurrentThreadId() == thread_ && granted_ > 0)
            --granted_;
        else if (refusals_ > 0 && GetCurrentThreadId() == thread_) {
            --refusals_;
            ++asked_;
            return nullptr;
        }
        return real_(size);
    }

    HMODULE module_;
    bool installed_ = false;
    static inline MallocFn real_ = nullptr;
    static inline int refusals_ = 0;
    static inline int granted_ = 0;
    static inline int asked_ = 0;
    static inline DWORD thread_ = 0;
};

// What a call made under a RefusedAllocation came to.
struct RefusedCall
{
    bool installed = false;
    bool refused = false; // the call asked for the refused allocation
    bool threw = false;   // an exception came out of the call
};

template <typename Call>
RefusedCall CallRefusingAllocation(const char* module, Call&& call, int refusals = 1, int granted = 0)
{
    RefusedCall result;
    const RefusedAllocation refusal(module, refusals, granted);
    result.installed = refusal.installed();
    if (!result.installed)
        return result;
    try {
        call();
    } catch (...) {
        result.threw = true;
    }
    result.refused = refusal.refused();
    return result;
}
