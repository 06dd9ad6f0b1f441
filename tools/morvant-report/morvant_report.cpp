// Loads Morvant.dll by name, as the main program does, and prints what the
// engine says about itself: version, capabilities and its port table.
#include <windows.h>

#include <cstdint>
#include <cstdio>

namespace {

using U32Fn = std::uint32_t(__stdcall*)();
using GetFreePortFn = std::uint32_t(__stdcall*)(std::uint32_t*);
using PortFn = std::uint32_t(__stdcall*)(std::uint32_t);

template <typename Fn>
Fn lookup(HMODULE module, const char* name)
{
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

void print_caps(std::uint32_t caps)
{
    static const struct
    {
        std::uint32_t bit;
        const char* name;
    } kBits[] = {
        {0x01, "DirectDraw 7"},          {0x02, "blit"},           {0x04, "FourCC blit"},
        {0x08, "horizontal shrink"},     {0x10, "vertical shrink"}, {0x20, "horizontal stretch"},
        {0x40, "vertical stretch"},      {0x80, "SSE"},            {0x100, "MMX"},
    };
    std::printf("capabilities: 0x%08X\n", static_cast<unsigned>(caps));
    for (const auto& b : kBits)
        std::printf("  %-20s %s\n", b.name, (caps & b.bit) ? "yes" : "no");
}

} // namespace

int main()
{
    HMODULE engine = LoadLibraryA("Morvant.dll");
    if (!engine) {
        std::fprintf(stderr, "Morvant.dll could not be loaded (error %lu)\n", GetLastError());
        return 1;
    }
    auto version = lookup<U32Fn>(engine, "PLAY_GetSdkVersion");
    auto caps = lookup<U32Fn>(engine, "PLAY_GetCaps");
    auto head = lookup<U32Fn>(engine, "PLAY_GetFileHeadLength");
    auto get_free = lookup<GetFreePortFn>(engine, "PLAY_GetFreePort");
    auto release = lookup<PortFn>(engine, "PLAY_ReleasePort");
    if (!version || !caps || !head || !get_free || !release) {
        std::fprintf(stderr, "Morvant.dll lacks one of its exports\n");
        return 1;
    }
    const std::uint32_t v = version();
    std::printf("Morvant engine version 0x%08X\n", static_cast<unsigned>(v));
    print_caps(caps());
    std::printf("recording head length: %u bytes\n", static_cast<unsigned>(head()));

    std::uint32_t port = 0, first = 0, count = 0;
    while (get_free(&port)) {
        if (count++ == 0)
            first = port;
    }
    for (std::uint32_t p = first; count && p < first + count; ++p)
        release(p);
    std::printf("free ports: %u, from %u\n", static_cast<unsigned>(count), static_cast<unsigned>(first));
    FreeLibrary(engine);
    return 0;
}
