// A dbghelp.dll whose MiniDumpWriteDump waits for another thread that meets
// a fault and handles it (the system's pointer probe), so that the crash
// filter runs while a fault that is not its own is dispatched.
#include <windows.h>

namespace {

DWORD WINAPI ProbeTheFirstPage(void*)
{
    // The first page is never mapped: the probe faults and handles it.
    return IsBadReadPtr(reinterpret_cast<const void*>(16), sizeof(int)) ? 0 : 1;
}

} // namespace

extern "C" __declspec(dllexport) BOOL WINAPI MiniDumpWriteDump(HANDLE, DWORD, HANDLE, int, void*, void*, void*)
{
    HANDLE prober = CreateThread(nullptr, 0, ProbeTheFirstPage, nullptr, 0, nullptr);
    if (!prober)
        return FALSE;
    WaitForSingleObject(prober, INFINITE);
    DWORD probed = 1;
    GetExitCodeThread(prober, &probed);
    CloseHandle(prober);
    return probed == 0;
}
