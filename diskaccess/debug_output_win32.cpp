#include "diskaccess/debug_output.h"

#include <windows.h>

namespace dornick {

void DebugOutput(const char* text)
{
    OutputDebugStringA(text);
}

} // namespace dornick
