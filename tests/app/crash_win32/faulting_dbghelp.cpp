// A dbghelp.dll whose MiniDumpWriteDump faults, so that the crash filter
// meets a second fault while it writes the dump.
#include <windows.h>

#include <cstdint>

extern "C" __declspec(dllexport) BOOL WINAPI MiniDumpWriteDump(HANDLE, DWORD, HANDLE, int, void*, void*, void*)
{
    // An address of the first page, which is never mapped.
    volatile std::uintptr_t nowhere = 16;
    *reinterpret_cast<volatile int*>(nowhere) = 2;
    return FALSE;
}
