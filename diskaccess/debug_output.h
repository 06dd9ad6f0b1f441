// The debugger's output (OutputDebugString on Windows; nowhere elsewhere).
#pragma once

namespace dornick {

void DebugOutput(const char* text);

} // namespace dornick
