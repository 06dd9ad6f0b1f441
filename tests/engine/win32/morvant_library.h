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
