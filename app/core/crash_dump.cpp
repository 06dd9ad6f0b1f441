#include "app/core/crash_dump.h"

#include <dbghelp.h>

#include <cstdio>
#include <cstring>

namespace kestrin {

namespace {

// Plain values: the filter runs when anything else may be broken.
HANDLE g_dumpFile = INVALID_HANDLE_VALUE;
HANDLE g_process = nullptr;
DWORD g_processId = 0;
LONG volatile g_faults = 0;
DWORD volatile g_filteringThread = 0;

using MiniDumpWriteDumpFn = BOOL(WINAPI*)(HANDLE, DWORD, HANDLE, MINIDUMP_TYPE, PMINIDUMP_EXCEPTION_INFORMATION,
                                          PMINIDUMP_USER_STREAM_INFORMATION, PMINIDUMP_CALLBACK_INFORMATION);

// A fault raised while the filter runs (inside the dump writer, say): the
// i386 system never hands it to the unhandled-exception filter, which is
// still running, and ends the process with the fault's code instead. A
// vectored handler sees every exception first, so it takes such a fault
// back to the filter, in both builds alike. Only the system's errors count
// (0xC... codes): a debugger text or a C++ throw raised and handled inside
// the dump writer is no fault. Only the filtering thread's: the handler sees
// every thread's exceptions, and another thread's fault may be one that its
// own guard or a library handles.
LONG CALLBACK FaultWhileFiltering(EXCEPTION_POINTERS* info)
{
    const DWORD code = info && info->ExceptionRecord ? info->ExceptionRecord->ExceptionCode : 0;
    if ((code & 0xF0000000u) != 0xC0000000u || GetCurrentThreadId() != g_filteringThread)
        return EXCEPTION_CONTINUE_SEARCH;
    return CrashExceptionFilter(info);
}

} // namespace

LONG WINAPI CrashExceptionFilter(EXCEPTION_POINTERS* info)
{
    const LONG faults = InterlockedIncrement(&g_faults);
    if (faults > 1) {
        std::printf("SEH:Must Exit Without Dump,Fatal Exception Count=%ld\n", static_cast<long>(faults));
        std::fflush(stdout);
        ExitProcess(23);
    }
    g_filteringThread = GetCurrentThreadId();
    AddVectoredExceptionHandler(1, FaultWhileFiltering);
    std::printf("SEH Exception Caught,Code=%lx\n",
                static_cast<unsigned long>(info && info->ExceptionRecord ? info->ExceptionRecord->ExceptionCode : 0));
    createMiniDump(info);
    std::fflush(stdout);
    ExitProcess(1);
}

void createMiniDump(EXCEPTION_POINTERS* info)
{
    std::printf("createMiniDump\n");
    HMODULE dbghelp = LoadLibraryA("dbghelp");
    if (!dbghelp) {
        std::printf("DbgHelp Not Found\n");
        return;
    }
    const auto write_dump =
        reinterpret_cast<MiniDumpWriteDumpFn>(reinterpret_cast<void*>(GetProcAddress(dbghelp, "MiniDumpWriteDump")));
    if (!write_dump) {
        std::printf("MiniDumpWriteDump Not Found\n");
        return;
    }
    OpenDumpFile();
    if (g_dumpFile == INVALID_HANDLE_VALUE) {
        std::printf("Create Dump File Failed\n");
        return;
    }
    MINIDUMP_EXCEPTION_INFORMATION exception{GetCurrentThreadId(), info, TRUE};
    if (write_dump(g_process, g_processId, g_dumpFile, MiniDumpWithFullMemory, &exception, nullptr, nullptr)) {
        CloseHandle(g_dumpFile);
        g_dumpFile = INVALID_HANDLE_VALUE;
    }
}

void OpenDumpFile()
{
    if (g_dumpFile != INVALID_HANDLE_VALUE)
        return;
    g_process = GetCurrentProcess();
    g_processId = GetCurrentProcessId();
    constexpr DWORD kPathSize = 255;
    char path[kPathSize] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, kPathSize);
    if (length == 0 || length >= kPathSize)
        return; // no path, or only part of it
    char dump_name[kPathSize] = {};
    std::snprintf(dump_name, sizeof dump_name, "%s.dmp", path);
    if (std::strcmp(dump_name, path) == 0)
        return;
    g_dumpFile = CreateFileA(dump_name, GENERIC_ALL, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace kestrin
