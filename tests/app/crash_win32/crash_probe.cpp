// Installs the crash filter and faults: an access violation on the main
// thread. The check script looks at the exit code and the dump.
#include "app/core/crash_dump.h"

#include <windows.h>

#include <cstdint>

int main()
{
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(&kestrin::CrashExceptionFilter);
    // An address of the first page, which is never mapped.
    volatile std::uintptr_t nowhere = 16;
    *reinterpret_cast<volatile int*>(nowhere) = 1;
    return 0;
}
