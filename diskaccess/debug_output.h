// The debugger's output (OutputDebugString on Windows; nowhere elsewhere)
// and the thread number its traces carry.
#pragma once

#include <cstdint>

namespace dornick {

void DebugOutput(const char* text);
// The calling thread's number, taken without touching the thread's system
// error: a trace may come between a failed read and the caller's look at it.
std::uint32_t DebugThreadId();

} // namespace dornick
