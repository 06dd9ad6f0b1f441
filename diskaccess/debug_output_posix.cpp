#include "diskaccess/debug_output.h"

#include <functional>
#include <thread>

namespace dornick {

// A host has no debugger output; the traces are dropped.
void DebugOutput(const char*) {}

std::uint32_t DebugThreadId()
{
    return static_cast<std::uint32_t>(std::hash<std::thread::id>{}(std::this_thread::get_id()));
}

} // namespace dornick
