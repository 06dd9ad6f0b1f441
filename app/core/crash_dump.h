// The process's unhandled-exception filter: the first fatal exception writes
// a full-memory minidump "<executable path>.dmp" and ends the process with
// code 1; a fault while that runs ends it with code 23 and no dump.
#pragma once

#include <windows.h>

namespace kestrin {

LONG WINAPI CrashExceptionFilter(EXCEPTION_POINTERS* info);
void createMiniDump(EXCEPTION_POINTERS* info);
void OpenDumpFile();

} // namespace kestrin
