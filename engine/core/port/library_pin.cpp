#include "engine/core/port/library_pin.h"

#include <windows.h>

#include <atomic>

namespace engine {
namespace {

// Constant-initialised and trivially destroyed: it answers to the last
// object released at the unload.
std::atomic<bool> g_pinned{false};

// Anything of the library's own data: its address names the module.
const char kModuleAnchor = 0;

} // namespace

void PinLibrary()
{
    if (g_pinned.exchange(true))
        return;
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                            reinterpret_cast<LPCWSTR>(&kModuleAnchor), &module))
        OutputDebugStringA("PinLibrary: the library could not be kept loaded\n");
}

bool LibraryPinned()
{
    return g_pinned.load();
}

} // namespace engine
