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

std::wstring ModulePath()
{
    // An install folder may be deeper than MAX_PATH; no path the system
    // knows is longer than 32767 characters.
    for (const DWORD size : {DWORD{MAX_PATH}, DWORD{32768}}) {
        std::wstring path(size, L'\0');
        const DWORD length = GetModuleFileNameW(g_instance, &path[0], size);
        if (length == 0)
            return {};
        if (length < size) {
            path.resize(length);
            return path;
        }
    }
    return {};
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
    std::wstring path = ModulePath();
    if (path.empty())
        return HRESULT_FROM_WIN32(GetLastError());
    // The type library loader reads MAX_PATH characters of a path at most:
    // a file deeper than that is named in its short form.
    if (path.size() >= MAX_PATH) {
        std::wstring short_path(path.size() + 1, L'\0');
        const DWORD length =
            GetShortPathNameW(path.c_str(), &short_path[0], static_cast<DWORD>(short_path.size()));
        if (length == 0 || length >= short_path.size())
            return HRESULT_FROM_WIN32(GetLastError());
        short_path.resize(length);
        path = short_path;
    }
    return LoadTypeLibEx(path.c_str(), REGKIND_NONE, library);
}

} // namespace com
