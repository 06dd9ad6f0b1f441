#include "diskaccess/debug_output.h"

namespace dornick {

// A host has no debugger output; the traces are dropped.
void DebugOutput(const char*) {}

} // namespace dornick
