#include "platform/com/module.h"

#include <atomic>

namespace com {
namespace {

HINSTANCE g_instance = nullptr;
std::atomic<long> g_locks{0};

} // namespace

HINSTANCE ModuleInstance()
{
    return g_instance;
}

void SetModuleInstance(HINSTANCE instance)
{
    g_instance = instance;
}

bool ModulePath(wchar_t* path, DWORD size)
{
    const DWORD length = GetModuleFileNameW(g_instance, path, size);
    return length > 0 && length < size;
}

void LockModule()
{
    ++g_locks;
}

void UnlockModule()
{
    --g_locks;
}

bool ModuleInUse()
{
    return g_locks.load() != 0;
}

HRESULT LoadModuleTypeLib(ITypeLib** library)
{
    wchar_t path[MAX_PATH];
    if (!ModulePath(path, MAX_PATH))
        return HRESULT_FROM_WIN32(GetLastError());
    return LoadTypeLibEx(path, REGKIND_NONE, library);
}

} // namespace com
