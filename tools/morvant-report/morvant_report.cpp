// Loads Morvant.dll by name, as the main program does, and prints what the
// engine says about itself: version, capabilities and its port table; with
// a disk image named in KESTRIN_DISK_IMAGES, the recordings on that disk.
#include "engine/storage/search_file_info.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using U32Fn = std::uint32_t(__stdcall*)();
using GetFreePortFn = std::uint32_t(__stdcall*)(std::uint32_t*);
using PortFn = std::uint32_t(__stdcall*)(std::uint32_t);
using SearchStartFn = std::int32_t(__stdcall*)(std::int32_t, std::uint32_t, const std::uint32_t*, std::uint32_t*,
                                               storage::SearchFileInfo**);
using SearchEndFn = void(__stdcall*)();

// Casts the GetProcAddress result through void* to the requested function-pointer type; a missing
// export yields null, which every caller checks before calling.
template <typename Fn>
Fn lookup(HMODULE module, const char* name)
{
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

void print_caps(std::uint32_t caps)
{
    // Maps each known capability bit to its label, so print_caps prints a yes/no line for each of
    // the nine entries; set bits outside this table appear only in the hex value.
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

// Every recording of every channel that the vehicle disk holds.
void print_recordings(HMODULE engine)
{
    // If any of the three search exports is absent, print_recordings prints nothing and returns.
    auto init_disk = lookup<U32Fn>(engine, "PLAY_InitDisk");
    auto search = lookup<SearchStartFn>(engine, "PLAY_SearchFileStart");
    auto search_end = lookup<SearchEndFn>(engine, "PLAY_SearchFileEnd");
    if (!init_disk || !search || !search_end)
        return;
    if (!init_disk()) {
        std::printf("vehicle disk: not found (error %lu)\n", GetLastError());
        return;
    }
    // Two six-field date-times, year through second, matching the start and end fields printed
    // below: 2000-01-01 00:00:00 to 2037-12-31 23:59:59, a window wide enough to list every
    // recording.
    static const std::uint32_t kEverything[12] = {2000, 1, 1, 0, 0, 0, 2037, 12, 31, 23, 59, 59};
    std::uint32_t count = 0;
    storage::SearchFileInfo* records = nullptr;
    // A nonzero return means failure, and search_end is then not called; on success the engine
    // fills count and records, which are read only before search_end.
    if (search(0, 0, kEverything, &count, &records) != 0) {
        std::printf("vehicle disk: the search failed\n");
        return;
    }
    std::printf("vehicle disk: %u recordings\n", static_cast<unsigned>(count));
    for (std::uint32_t i = 0; i < count; ++i) {
        const storage::SearchFileInfo& r = records[i];
        std::printf("  channel %2u  %04u-%02u-%02u %02u:%02u:%02u .. %04u-%02u-%02u %02u:%02u:%02u  %s\n",
                    unsigned(r.channel), unsigned(r.start[0]), unsigned(r.start[1]), unsigned(r.start[2]),
                    unsigned(r.start[3]), unsigned(r.start[4]), unsigned(r.start[5]), unsigned(r.end[0]),
                    unsigned(r.end[1]), unsigned(r.end[2]), unsigned(r.end[3]), unsigned(r.end[4]),
                    unsigned(r.end[5]), r.path);
    }
    search_end();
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
    // Claims ports until the engine reports none free, keeping the first port and the count; the
    // loop below then releases first through first+count-1, for example ports 0, 1 and 2 for first
    // 0 and count 3.
    while (get_free(&port)) {
        if (count++ == 0)
            first = port;
    }
    // The count test covers the empty case, where no port was claimed and nothing is released.
    for (std::uint32_t p = first; count && p < first + count; ++p)
        release(p);
    std::printf("free ports: %u, from %u\n", static_cast<unsigned>(count), static_cast<unsigned>(first));
    // The variable's value is not read here; only whether it is set and non-empty decides if the
    // disk is searched.
    const char* images = std::getenv("KESTRIN_DISK_IMAGES");
    if (images && *images)
        print_recordings(engine);
    // Every engine call happens before this point, since the looked-up function pointers are
    // unusable once the library is freed.
    FreeLibrary(engine);
    return 0;
}
