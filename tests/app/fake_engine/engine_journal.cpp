#include "engine_journal.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace {

std::mutex g_lock;
std::string g_journal;
std::map<std::string, std::uint32_t> g_results;

struct PortCallbacks
{
    PlayFileEndCallBack file_end = nullptr;
    void* file_end_user = nullptr;
    PlayFileRefCallBackEx file_ref = nullptr;
    void* file_ref_user = nullptr;
};
std::map<std::uint32_t, PortCallbacks> g_callbacks;

std::uint32_t Journal(const char* function, const char* format, ...)
{
    char arguments[128];
    va_list args;
    va_start(args, format);
    std::vsnprintf(arguments, sizeof arguments, format, args);
    va_end(args);
    std::lock_guard<std::mutex> hold(g_lock);
    g_journal += std::string(function) + "(" + arguments + ")\n";
    const auto it = g_results.find(function);
    return it == g_results.end() ? 1 : it->second;
}

} // namespace

PLAY_API std::uint32_t __stdcall FAKE_TakeJournal(char* buffer, std::uint32_t size)
{
    std::lock_guard<std::mutex> hold(g_lock);
    const std::uint32_t length = static_cast<std::uint32_t>(g_journal.size());
    if (!buffer || size == 0)
        return length;
    const std::size_t copied = std::min<std::size_t>(g_journal.size(), size - 1);
    std::memcpy(buffer, g_journal.data(), copied);
    buffer[copied] = 0;
    g_journal.clear();
    return length;
}

PLAY_API void __stdcall FAKE_SetResult(const char* function, std::uint32_t result)
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_results[function] = result;
}

PLAY_API std::uint32_t __stdcall FAKE_FireFileEnd(std::uint32_t port)
{
    PortCallbacks c;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        c = g_callbacks[port];
    }
    if (!c.file_end)
        return 0;
    c.file_end(port, c.file_end_user);
    return 1;
}

PLAY_API std::uint32_t __stdcall FAKE_FireFileRef(std::uint32_t port, std::uint32_t ready)
{
    PortCallbacks c;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        c = g_callbacks[port];
    }
    if (!c.file_ref)
        return 0;
    c.file_ref(port, c.file_ref_user, ready);
    return 1;
}

PLAY_API std::uint32_t __stdcall PLAY_InitDisk()
{
    return Journal("PLAY_InitDisk", "");
}

PLAY_API std::uint32_t __stdcall PLAY_Fast(std::uint32_t port)
{
    return Journal("PLAY_Fast", "%u", port);
}

PLAY_API std::uint32_t __stdcall PLAY_Slow(std::uint32_t port)
{
    return Journal("PLAY_Slow", "%u", port);
}

PLAY_API std::uint32_t __stdcall PLAY_OneByOne(std::uint32_t port)
{
    return Journal("PLAY_OneByOne", "%u", port);
}

PLAY_API std::uint32_t __stdcall PLAY_OneByOneBack(std::uint32_t port)
{
    return Journal("PLAY_OneByOneBack", "%u", port);
}

PLAY_API std::uint32_t __stdcall PLAY_PlayIFrame(std::uint32_t port, std::uint32_t on, std::uint32_t reserved)
{
    return Journal("PLAY_PlayIFrame", "%u,%u,%u", port, on, reserved);
}

PLAY_API std::uint32_t __stdcall PLAY_PlayBackIFrame(std::uint32_t port, std::uint32_t on, std::uint32_t reserved)
{
    return Journal("PLAY_PlayBackIFrame", "%u,%u,%u", port, on, reserved);
}

PLAY_API std::uint32_t __stdcall PLAY_ResetBuffer(std::uint32_t port, std::uint32_t type)
{
    return Journal("PLAY_ResetBuffer", "%u,%u", port, type);
}

PLAY_API std::uint32_t __stdcall PLAY_SetFileEndCallBack(std::uint32_t port, PlayFileEndCallBack fn, void* user)
{
    const std::uint32_t result = Journal("PLAY_SetFileEndCallBack", "%u", port);
    std::lock_guard<std::mutex> hold(g_lock);
    g_callbacks[port].file_end = fn;
    g_callbacks[port].file_end_user = user;
    return result;
}

PLAY_API std::uint32_t __stdcall PLAY_SetFileRefCallBackEx(std::uint32_t port, PlayFileRefCallBackEx fn,
                                                           void* user)
{
    const std::uint32_t result = Journal("PLAY_SetFileRefCallBackEx", "%u", port);
    std::lock_guard<std::mutex> hold(g_lock);
    g_callbacks[port].file_ref = fn;
    g_callbacks[port].file_ref_user = user;
    return result;
}
