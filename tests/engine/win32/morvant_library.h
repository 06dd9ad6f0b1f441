// Morvant.dll loaded by name and its exports looked up by their plain names.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

class MorvantLibrary
{
public:
    MorvantLibrary() : module_(LoadLibraryA("Morvant.dll")) {}
    ~MorvantLibrary()
    {
        if (module_)
            FreeLibrary(module_);
    }
    MorvantLibrary(const MorvantLibrary&) = delete;
    MorvantLibrary& operator=(const MorvantLibrary&) = delete;

    bool loaded() const { return module_ != nullptr; }

    template <typename Fn>
    Fn get(const char* name) const
    {
        FARPROC proc = module_ ? GetProcAddress(module_, name) : nullptr;
        EXPECT_NE(proc, nullptr) << name;
        return reinterpret_cast<Fn>(reinterpret_cast<void*>(proc));
    }

private:
    HMODULE module_;
};

inline DWORD WINAPI FreeMorvantThread(LPVOID module)
{
    return FreeLibrary(static_cast<HMODULE>(module));
}

// For a death test's child, in which nothing else loaded the library: frees
// it on a thread of its own and exits with 0 when it is still loaded, 1 when
// it went, 2 when the unload hung.
[[noreturn]] inline void ExitAfterFreeingMorvant(HMODULE module)
{
    const HANDLE unload = CreateThread(nullptr, 0, &FreeMorvantThread, module, 0, nullptr);
    if (WaitForSingleObject(unload, 10000) != WAIT_OBJECT_0)
        TerminateProcess(GetCurrentProcess(), 2);
    ExitProcess(GetModuleHandleA("Morvant.dll") ? 0 : 1);
}
