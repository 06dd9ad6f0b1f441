/*
 * Answers the playback engine's PLAY_* exports by appending "Name(args)\n" to one journal under
 * g_lock. Each call returns a result scripted for its port, for its function, or 1. Beside the
 * journal it keeps a little engine state. Opened and playing ports let a second open or a close of
 * a playing port be refused and counted. Callbacks are registered per port, and the FAKE_Fire*
 * functions call them later on the test's thread. Stream ports count the bytes fed to them. Every
 * callback is called with g_lock released, so a callback may call back into these exports without
 * blocking on the non-recursive mutex.
 */
#include "engine_journal.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Guards every global of this file, the stream ports and watermark results further down included.
std::mutex g_lock;
std::string g_journal;
// Results by function; g_port_results, checked first, holds results by function and port. It also
// holds the keyed entries "PLAY_OpenFile:LastError" and "PLAY_CloseFile:FileRef", which are not
// function names.
std::map<std::string, std::uint32_t> g_results;
std::map<std::pair<std::string, std::uint32_t>, std::uint32_t> g_port_results;
// Ports whose PLAY_OpenFile succeeded and that no successful PLAY_CloseFile has closed since.
std::set<std::uint32_t> g_open_ports;
// Ports that play: started and not stopped since.
std::set<std::uint32_t> g_playing_ports;
// Counts the refused second opens and the refused closes of playing ports, for FAKE_StateRefusals.
std::uint32_t g_state_refusals = 0;
// The value PLAY_GetRefValue hands out; while it is empty every read answers 0.
std::vector<std::uint8_t> g_ref_blob;
std::uint32_t g_picture_width = 0, g_picture_height = 0;
// The decode callback registered by PLAY_PlayAllTime and called by FAKE_FireDecode.
PlayDecCallBack g_decode = nullptr;
void* g_decode_user = nullptr;

struct PortCallbacks
{
    PlayFileEndCallBack file_end = nullptr;
    void* file_end_user = nullptr;
    PlayFileRefCallBackEx file_ref = nullptr;
    void* file_ref_user = nullptr;
    PlayGPSCallBack gps = nullptr;
    void* gps_user = nullptr;
    PlayVideoInfoCallBack video_info = nullptr;
    void* video_info_user = nullptr;
};
// Looked up with operator[] in CallbacksOf, so asking about an unknown port adds an empty entry
// and the Fire functions answer 0.
std::map<std::uint32_t, PortCallbacks> g_callbacks;
// The file ends decided and not yet called, by port.
std::map<std::uint32_t, std::pair<PlayFileEndCallBack, void*>> g_decided_ends;

// The arguments are formatted into 600 bytes, and vsnprintf cuts longer text. The lock is taken
// only after formatting. A port result goes before the function's. For example, with
// SetResult("PLAY_Stop", 0) and SetPortResult("PLAY_Stop", 3, 1), PLAY_Stop(3) answers 1 and
// PLAY_Stop(4) answers 0.
std::uint32_t JournalLine(const char* function, std::uint32_t port, bool by_port, const char* format,
                          va_list args)
{
    char arguments[600];
    std::vsnprintf(arguments, sizeof arguments, format, args);
    std::lock_guard<std::mutex> hold(g_lock);
    g_journal += std::string(function) + "(" + arguments + ")\n";
    if (by_port) {
        const auto it = g_port_results.find({function, port});
        if (it != g_port_results.end())
            return it->second;
    }
    const auto it = g_results.find(function);
    return it == g_results.end() ? 1 : it->second;
}

// Ignores port results, even for exports that take a port, such as PLAY_Fast: only FAKE_SetResult
// changes what they answer.
std::uint32_t Journal(const char* function, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::uint32_t result = JournalLine(function, 0, false, format, args);
    va_end(args);
    return result;
}

// A call whose result may be scripted for its port.
std::uint32_t JournalPort(const char* function, std::uint32_t port, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::uint32_t result = JournalLine(function, port, true, format, args);
    va_end(args);
    return result;
}

PortCallbacks CallbacksOf(std::uint32_t port)
{
    std::lock_guard<std::mutex> hold(g_lock);
    return g_callbacks[port];
}

// An index build that ends while the close waits for it reports inside
// the close, scripted as "PLAY_CloseFile:FileRef" (its ready value).
void ReportIndexInClose(std::uint32_t port)
{
    // With no ready value scripted for the port, nothing is fired.
    std::uint32_t ready = 0;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        const auto it = g_port_results.find({"PLAY_CloseFile:FileRef", port});
        if (it == g_port_results.end())
            return;
        ready = it->second;
    }
    // Fired after the lock is released, since the callback may call into the engine again.
    FAKE_FireFileRef(port, ready);
}

// The first 64 bytes of a blob in hex, enough to tell blobs apart.
std::string Hex(const std::uint8_t* bytes, std::uint32_t length)
{
    std::string text;
    char pair[3];
    // Two hex digits per byte for at most 64 bytes, so at most 128 characters; a null blob gives
    // empty text.
    for (std::uint32_t i = 0; bytes && i < length && i < 64; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
        text += pair;
    }
    return text;
}

} // namespace

// With no buffer or a zero size it only returns the length and keeps the journal. Otherwise it
// copies at most size - 1 bytes and empties the whole journal.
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

// Applies to every port of an export, unless a port result set with FAKE_SetPortResult goes before
// it. PLAY_InputData, PLAY_GetBufferValue and PLAY_GetSourceBufferRemain read it directly instead
// of through the journal.
PLAY_API void __stdcall FAKE_SetResult(const char* function, std::uint32_t result)
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_results[function] = result;
}

// Calls the port's file-end callback at once on the calling thread; 0 when none is registered.
PLAY_API std::uint32_t __stdcall FAKE_FireFileEnd(std::uint32_t port)
{
    const PortCallbacks c = CallbacksOf(port);
    if (!c.file_end)
        return 0;
    c.file_end(port, c.file_end_user);
    return 1;
}

// Only records the callback to call. FAKE_CallDecidedFileEnd makes the call later, so a test can
// place other steps between the decision and the callback.
PLAY_API std::uint32_t __stdcall FAKE_DecideFileEnd(std::uint32_t port)
{
    const PortCallbacks c = CallbacksOf(port);
    if (!c.file_end)
        return 0;
    std::lock_guard<std::mutex> hold(g_lock);
    g_decided_ends[port] = {c.file_end, c.file_end_user};
    return 1;
}

// A decided end is called once: it is erased before the call, and a second call for the port
// answers 0.
PLAY_API std::uint32_t __stdcall FAKE_CallDecidedFileEnd(std::uint32_t port)
{
    std::pair<PlayFileEndCallBack, void*> call{};
    {
        std::lock_guard<std::mutex> hold(g_lock);
        const auto it = g_decided_ends.find(port);
        if (it == g_decided_ends.end())
            return 0;
        call = it->second;
        g_decided_ends.erase(it);
    }
    call.first(port, call.second);
    return 1;
}

PLAY_API std::uint32_t __stdcall FAKE_FireFileRef(std::uint32_t port, std::uint32_t ready)
{
    const PortCallbacks c = CallbacksOf(port);
    if (!c.file_ref)
        return 0;
    c.file_ref(port, c.file_ref_user, ready);
    return 1;
}

PLAY_API std::uint32_t __stdcall PLAY_InitDisk()
{
    return Journal("PLAY_InitDisk", "");
}

// Goes through Journal, so only a function result refuses it, and then on every port;
// FAKE_SetResult("PLAY_Fast", 0) makes every port refuse.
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

PLAY_API std::uint32_t __stdcall PLAY_PlayBackIFrame(std::uint32_t port, std::uint32_t on,
                                                     std::uint32_t reserved)
{
    return Journal("PLAY_PlayBackIFrame", "%u,%u,%u", port, on, reserved);
}

PLAY_API std::uint32_t __stdcall PLAY_ResetBuffer(std::uint32_t port, std::uint32_t type)
{
    return Journal("PLAY_ResetBuffer", "%u,%u", port, type);
}

PLAY_API std::uint32_t __stdcall PLAY_SetFileEndCallBack(std::uint32_t port, PlayFileEndCallBack fn,
                                                         void* user)
{
    // Recorded and stored even when the scripted result is 0, unlike the GPS callback. Registering
    // null leaves no callback, and FAKE_FireFileEnd then answers 0.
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

PLAY_API void __stdcall FAKE_SetPortResult(const char* function, std::uint32_t port, std::uint32_t result)
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_port_results[{function, port}] = result;
}

// Also forgets the registered callbacks, decided ends and decode callback. g_streams and
// g_water_marks are left as they are.
PLAY_API void __stdcall FAKE_Reset()
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_journal.clear();
    g_results.clear();
    g_port_results.clear();
    g_open_ports.clear();
    g_playing_ports.clear();
    g_state_refusals = 0;
    g_callbacks.clear();
    g_decided_ends.clear();
    g_ref_blob.clear();
    g_picture_width = g_picture_height = 0;
    g_decode = nullptr;
    g_decode_user = nullptr;
}

PLAY_API std::uint32_t __stdcall FAKE_StateRefusals()
{
    std::lock_guard<std::mutex> hold(g_lock);
    return g_state_refusals;
}

PLAY_API void __stdcall FAKE_SetRefBlob(const std::uint8_t* blob, std::uint32_t length)
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_ref_blob.assign(blob, blob + length);
}

PLAY_API void __stdcall FAKE_SetPictureSize(std::uint32_t width, std::uint32_t height)
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_picture_width = width;
    g_picture_height = height;
}

PLAY_API std::uint32_t __stdcall FAKE_FireGps(std::uint32_t port, const std::uint8_t* payload,
                                              std::uint32_t length)
{
    const PortCallbacks c = CallbacksOf(port);
    if (!c.gps)
        return 0;
    const PLAY_GPS_INFO info{12, length, 7};
    c.gps(payload, &info, c.gps_user);
    return 1;
}

PLAY_API std::uint32_t __stdcall FAKE_FireVideoInfo(std::uint32_t port)
{
    const PortCallbacks c = CallbacksOf(port);
    if (!c.video_info)
        return 0;
    const PLAY_VIDEO_INFO info{704, 576, 25, 2026, 3, 4, 5, 6, 7, 0};
    c.video_info(port, &info, c.video_info_user);
    return 1;
}

PLAY_API std::uint32_t __stdcall FAKE_FireDecode(std::uint32_t count, std::uint32_t width,
                                                 std::uint32_t height)
{
    PlayDecCallBack fn;
    void* user;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        fn = g_decode;
        user = g_decode_user;
    }
    if (!fn)
        return 0;
    // A YUV 4:2:0 frame takes width × height × 3 / 2 bytes: 704 × 576 gives 608,256. Frame n is
    // filled with 16 + 40n as a byte, so the frames differ: 16, 56, 96 and so on, and frame 6
    // wraps to 0.
    std::vector<std::uint8_t> picture(width * height * 3 / 2);
    for (std::uint32_t n = 0; n < count; ++n) {
        std::fill(picture.begin(), picture.end(), static_cast<std::uint8_t>(16 + n * 40));
        const PLAY_FRAME_INFO info{static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), 0,
                                   PLAY_FRAME_YUV420, 25};
        fn(50, picture.data(), static_cast<std::uint32_t>(picture.size()), &info, 0, user);
    }
    return count;
}

PLAY_API std::uint32_t __stdcall PLAY_OpenFile(std::uint32_t port, const char* path)
{
    // Recorded even when refused. A second open of an open port is refused, whatever the script
    // says, and counted.
    std::uint32_t result = JournalPort("PLAY_OpenFile", port, "%u,%s", port, path);
    std::lock_guard<std::mutex> hold(g_lock);
    if (result && !g_open_ports.insert(port).second) {
        result = 0; // already opened, as the engine refuses it
        ++g_state_refusals;
    }
    if (!result) {
        // The system's error of the failed open, scripted as "PLAY_OpenFile:LastError".
        const auto it = g_port_results.find({"PLAY_OpenFile:LastError", port});
        // The per-port "PLAY_OpenFile:LastError" script, else ERROR_ALREADY_EXISTS, becomes the
        // calling thread's last error.
        SetLastError(it == g_port_results.end() ? ERROR_ALREADY_EXISTS : it->second);
    }
    return result;
}

PLAY_API std::uint32_t __stdcall PLAY_CloseFile(std::uint32_t port)
{
    const std::uint32_t result = JournalPort("PLAY_CloseFile", port, "%u", port);
    // The index report fires before the playing check, so even a close refused below reports it.
    ReportIndexInClose(port);
    std::lock_guard<std::mutex> hold(g_lock);
    if (g_playing_ports.count(port)) {
        ++g_state_refusals;
        // This refusal holds even when the close was scripted to succeed; a PLAY_Stop must come
        // first.
        return 0; // the engine closes a playing port only once it was stopped
    }
    // A refused close, as of a port whose stop ran out of time, leaves it open.
    if (result)
        g_open_ports.erase(port);
    return result;
}

PLAY_API std::uint32_t __stdcall PLAY_GetLastError(std::uint32_t port)
{
    return JournalPort("PLAY_GetLastError", port, "%u", port);
}

PLAY_API std::uint32_t __stdcall PLAY_GetRefValue(std::uint32_t port, std::uint8_t* buffer,
                                                  std::uint32_t* length)
{
    // Recorded in every case. With no buffer it writes the blob's size into *length and answers 0.
    // A buffer too small answers 0 and leaves *length alone: a 10-byte blob with *length 8 gives
    // 0. Only a large enough buffer gets the copy and the scripted result.
    std::uint32_t result = JournalPort("PLAY_GetRefValue", port, "%u,%s", port, buffer ? "buffer" : "null");
    std::lock_guard<std::mutex> hold(g_lock);
    if (!length || g_ref_blob.empty())
        return 0;
    if (!buffer) {
        *length = static_cast<std::uint32_t>(g_ref_blob.size());
        return 0;
    }
    if (*length < g_ref_blob.size())
        return 0;
    std::memcpy(buffer, g_ref_blob.data(), g_ref_blob.size());
    *length = static_cast<std::uint32_t>(g_ref_blob.size());
    return result;
}

PLAY_API std::uint32_t __stdcall PLAY_SetRefValue(std::uint32_t port, const std::uint8_t* blob,
                                                  std::uint32_t length)
{
    return JournalPort("PLAY_SetRefValue", port, "%u,%u,%s", port, length, Hex(blob, length).c_str());
}

PLAY_API std::uint32_t __stdcall PLAY_GetFileTime(std::uint32_t port)
{
    return JournalPort("PLAY_GetFileTime", port, "%u", port);
}

PLAY_API std::uint32_t __stdcall PLAY_GetPlayedTimeEx(std::uint32_t port)
{
    return JournalPort("PLAY_GetPlayedTimeEx", port, "%u", port);
}

PLAY_API std::uint32_t __stdcall PLAY_SetPlayedTimeEx(std::uint32_t port, std::uint32_t ms)
{
    return JournalPort("PLAY_SetPlayedTimeEx", port, "%u,%u", port, ms);
}

PLAY_API float __stdcall PLAY_GetPlayPos(std::uint32_t port)
{
    // The scripted value is in thousandths: 250 gives 0.25, and the default 1 gives 0.001.
    return static_cast<float>(JournalPort("PLAY_GetPlayPos", port, "%u", port)) / 1000.0f;
}

PLAY_API std::uint32_t __stdcall PLAY_QueryInfo(std::uint32_t port, std::uint32_t code, std::uint8_t* buffer,
                                                std::int32_t buffer_length, std::uint32_t* returned_length)
{
    const std::uint32_t result = JournalPort("PLAY_QueryInfo", port, "%u,%u", port, code);
    // Only the file time range is answered. returned_length is set to 72 before the size check, so
    // a caller with too small a buffer still learns the size it needs.
    if (code != PLAY_QUERY_FILE_TIME_RANGE || !buffer || !returned_length)
        return 0;
    *returned_length = 72;
    if (buffer_length < 72)
        return 0;
    // Two fixed times that differ only in their second field.
    const PLAY_TIME range[2] = {{7, 6, 5, 4, 2, 2026, 0, 0, -1}, {7, 16, 5, 4, 2, 2026, 0, 0, -1}};
    std::memcpy(buffer, range, sizeof range);
    return result;
}

PLAY_API std::uint32_t __stdcall PLAY_Play(std::uint32_t port, HWND window)
{
    const std::uint32_t result =
        JournalPort("PLAY_Play", port, "%u,%llx", port,
                    static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(window)));
    std::lock_guard<std::mutex> hold(g_lock);
    // Only an open port is marked as playing; playing an unopened port still returns its result.
    if (result && g_open_ports.count(port))
        g_playing_ports.insert(port);
    return result;
}

PLAY_API std::uint32_t __stdcall PLAY_Stop(std::uint32_t port)
{
    const std::uint32_t result = JournalPort("PLAY_Stop", port, "%u", port);
    std::lock_guard<std::mutex> hold(g_lock);
    // A stop always clears the playing mark, even when its result is scripted 0, so a later close
    // is not refused for playing.
    g_playing_ports.erase(port);
    return result;
}

PLAY_API std::uint32_t __stdcall PLAY_Pause(std::uint32_t port, std::uint32_t pause)
{
    return JournalPort("PLAY_Pause", port, "%u,%u", port, pause);
}

PLAY_API std::uint32_t __stdcall PLAY_RefreshPlay(std::uint32_t port)
{
    return JournalPort("PLAY_RefreshPlay", port, "%u", port);
}

PLAY_API std::uint32_t __stdcall PLAY_RefreshPlayEx(std::uint32_t port, std::uint32_t region)
{
    return JournalPort("PLAY_RefreshPlayEx", port, "%u,%u", port, region);
}

PLAY_API std::uint32_t __stdcall PLAY_Synchronous(const std::uint32_t* ports, std::int32_t count)
{
    std::string list;
    // The ports joined by commas: {101, 102} records "PLAY_Synchronous(101,102)"; a null list or a
    // count of 0 or less records nothing between the brackets.
    for (std::int32_t i = 0; ports && i < count; ++i)
        list += (i ? "," : "") + std::to_string(ports[i]);
    return Journal("PLAY_Synchronous", "%s", list.c_str());
}

PLAY_API std::uint32_t __stdcall PLAY_SetVolume(std::uint32_t port, std::uint32_t volume)
{
    return JournalPort("PLAY_SetVolume", port, "%u,%u", port, volume);
}

PLAY_API std::uint32_t __stdcall PLAY_GetColor(std::uint32_t port, std::uint32_t region,
                                               std::uint32_t* brightness, std::uint32_t* contrast,
                                               std::uint32_t* saturation, std::uint32_t* hue)
{
    // Distinct values, so a test sees which one a caller replaced.
    *brightness = 64;
    *contrast = 65;
    *saturation = 66;
    *hue = 67;
    return JournalPort("PLAY_GetColor", port, "%u,%u", port, region);
}

PLAY_API std::uint32_t __stdcall PLAY_SetColor(std::uint32_t port, std::uint32_t region,
                                               std::uint32_t brightness, std::uint32_t contrast,
                                               std::uint32_t saturation, std::int32_t hue)
{
    return JournalPort("PLAY_SetColor", port, "%u,%u,%u,%u,%u,%d", port, region, brightness, contrast,
                       saturation, hue);
}

PLAY_API std::uint32_t __stdcall PLAY_PlaySound(std::uint32_t port)
{
    return JournalPort("PLAY_PlaySound", port, "%u", port);
}

PLAY_API std::uint32_t __stdcall PLAY_StopSound()
{
    return Journal("PLAY_StopSound", "");
}

PLAY_API std::uint32_t __stdcall PLAY_CatchPic(std::uint32_t port, const char* path)
{
    return JournalPort("PLAY_CatchPic", port, "%u,%s", port, path);
}

PLAY_API std::uint32_t __stdcall PLAY_GetPictureSize(std::uint32_t port, std::uint32_t* width,
                                                     std::uint32_t* height)
{
    // The journal's result is ignored; the answer depends only on FAKE_SetPictureSize, and a width
    // of 0 answers 0.
    JournalPort("PLAY_GetPictureSize", port, "%u", port);
    std::lock_guard<std::mutex> hold(g_lock);
    if (!width || !height || !g_picture_width)
        return 0;
    *width = g_picture_width;
    *height = g_picture_height;
    return 1;
}

PLAY_API std::uint32_t __stdcall PLAY_SetDisplayRegion(std::uint32_t port, std::uint32_t region,
                                                       const RECT* source, HWND window, std::uint32_t enable)
{
    // A null source is recorded as "null".
    char rect[64] = "null";
    if (source)
        std::snprintf(rect, sizeof rect, "%ld,%ld,%ld,%ld", source->left, source->top, source->right,
                      source->bottom);
    return JournalPort("PLAY_SetDisplayRegion", port, "%u,%u,%s,%llx,%u", port, region, rect,
                       static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(window)), enable);
}

PLAY_API std::uint32_t __stdcall PLAY_SetGPSCallBack(std::uint32_t port, PlayGPSCallBack fn, void* user)
{
    const std::uint32_t result = JournalPort("PLAY_SetGPSCallBack", port, "%u", port);
    std::lock_guard<std::mutex> hold(g_lock);
    // Unlike the other callbacks, a GPS callback is stored only when the registration succeeds.
    if (result) {
        g_callbacks[port].gps = fn;
        g_callbacks[port].gps_user = user;
    }
    return result;
}

PLAY_API std::uint32_t __stdcall PLAY_SetVideoInfoCallBack(std::uint32_t port, PlayVideoInfoCallBack fn,
                                                           void* user)
{
    const std::uint32_t result = JournalPort("PLAY_SetVideoInfoCallBack", port, "%u", port);
    std::lock_guard<std::mutex> hold(g_lock);
    g_callbacks[port].video_info = fn;
    g_callbacks[port].video_info_user = user;
    return result;
}

PLAY_API std::uint32_t __stdcall PLAY_PlayAllTime(const char* path, const std::uint8_t* blob,
                                                  std::uint32_t blob_length, std::uint32_t begin_low,
                                                  std::int32_t begin_high, std::uint32_t end_low,
                                                  std::int32_t end_high, const void* flag, std::int32_t count,
                                                  PlayDecCallBack fn, void* user)
{
    // The blob and flag are not recorded. Without either, the call answers 0 and keeps the earlier
    // decode callback; a scripted 0 still stores the new one.
    const std::uint32_t result = Journal("PLAY_PlayAllTime", "%s,%u,%u,%d,%u,%d,%d", path, blob_length,
                                         begin_low, begin_high, end_low, end_high, count);
    std::lock_guard<std::mutex> hold(g_lock);
    if (!blob || !flag)
        return 0;
    g_decode = fn;
    g_decode_user = user;
    return result;
}

PLAY_API std::uint32_t __stdcall PLAY_OpenRenderAllWindow(PLAY_RENDER_ALL_PARAM* param)
{
    const std::uint32_t result = Journal("PLAY_OpenRenderAllWindow", "%u", param ? param->id : 0);
    if (param && result)
        param->output = param->id + 51;
    return result;
}

PLAY_API std::uint32_t __stdcall PLAY_RenderAllWindow(PLAY_RENDER_ALL_PARAM* param)
{
    return Journal("PLAY_RenderAllWindow", "%u", param ? param->id : 0);
}

PLAY_API std::uint32_t __stdcall PLAY_CloseRenderAllWindow(PLAY_RENDER_ALL_PARAM* param)
{
    const std::uint32_t result = Journal("PLAY_CloseRenderAllWindow", "%u", param ? param->id : 0);
    // A close always zeroes output, whatever its result.
    if (param)
        param->output = 0;
    return result;
}

// Stream ports: the data fed is counted, not journaled; the buffers are
// empty unless a test says otherwise. The watermark results a test set are
// handed to the port's callback once, when the feeder first waits for the
// buffers.
namespace {

struct StreamPort
{
    PlayWaterMarkCallBackEx water_mark = nullptr;
    void* water_mark_user = nullptr;
    // Bytes accepted by PLAY_InputData since the port's last successful PLAY_OpenStream.
    std::uint64_t fed = 0;
};
std::map<std::uint32_t, StreamPort> g_streams;
// Pairs of (result, time), handed to the first stream callback that a buffer check finds.
std::vector<std::pair<std::uint32_t, std::uint32_t>> g_water_marks;

} // namespace

PLAY_API void __stdcall FAKE_SetWaterMarkResults(const std::uint32_t* results, const std::uint32_t* times,
                                                 std::uint32_t count)
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_water_marks.clear();
    // results[i] goes with times[i]; the new list replaces any earlier one.
    for (std::uint32_t i = 0; i < count; ++i)
        g_water_marks.emplace_back(results[i], times[i]);
}

PLAY_API std::uint64_t __stdcall FAKE_StreamBytes(std::uint32_t port)
{
    std::lock_guard<std::mutex> hold(g_lock);
    return g_streams[port].fed;
}

PLAY_API std::uint32_t __stdcall PLAY_SetStreamOpenMode(std::uint32_t port, std::uint32_t mode)
{
    return JournalPort("PLAY_SetStreamOpenMode", port, "%u,%u", port, mode);
}

PLAY_API std::uint32_t __stdcall PLAY_OpenStream(std::uint32_t port, std::uint32_t header,
                                                 std::uint32_t header_length, std::uint32_t buffer_size)
{
    const std::uint32_t result =
        JournalPort("PLAY_OpenStream", port, "%u,%u,%u,%u", port, header, header_length, buffer_size);
    std::lock_guard<std::mutex> hold(g_lock);
    // A successful open resets the fed count and also drops a watermark callback set before it, so
    // that callback must be set after the open.
    if (result)
        g_streams[port] = StreamPort{};
    return result;
}

PLAY_API std::uint32_t __stdcall PLAY_CloseStream(std::uint32_t port)
{
    return JournalPort("PLAY_CloseStream", port, "%u", port);
}

PLAY_API std::uint32_t __stdcall PLAY_SetDecCallBack(std::uint32_t port, PlayDecCallBack fn)
{
    // Only whether a callback was given is recorded; it is not stored, and only the
    // PLAY_PlayAllTime callback ever gets frames.
    return JournalPort("PLAY_SetDecCallBack", port, "%u,%d", port, fn ? 1 : 0);
}

PLAY_API std::uint32_t __stdcall PLAY_SetDecCBStream(std::uint32_t port, std::uint32_t stream)
{
    return JournalPort("PLAY_SetDecCBStream", port, "%u,%u", port, stream);
}

PLAY_API std::uint32_t __stdcall PLAY_SetWaterMarkCallBackEx(std::uint32_t port, PlayWaterMarkCallBackEx fn,
                                                             void* user)
{
    const std::uint32_t result = JournalPort("PLAY_SetWaterMarkCallBackEx", port, "%u", port);
    std::lock_guard<std::mutex> hold(g_lock);
    g_streams[port].water_mark = fn;
    g_streams[port].water_mark_user = user;
    return result;
}

PLAY_API std::uint32_t __stdcall PLAY_StartAVIConvert(std::uint32_t port, const char* path,
                                                      PlayAviFileNameCallBack, void*)
{
    return JournalPort("PLAY_StartAVIConvert", port, "%u,%s", port, path ? path : "");
}

PLAY_API std::uint32_t __stdcall PLAY_StopDataRecord(std::uint32_t port)
{
    return JournalPort("PLAY_StopDataRecord", port, "%u", port);
}

// Refused while a test set the result 0 (FAKE_SetResult), as by a buffer
// that stays full: a feeder then waits as long as it runs.
PLAY_API std::uint32_t __stdcall PLAY_InputData(std::uint32_t port, const std::uint8_t*, std::uint32_t size)
{
    std::lock_guard<std::mutex> hold(g_lock);
    // Not recorded. Only a function result of exactly 0 refuses; any other scripted value, or
    // none, accepts and counts the bytes.
    const auto it = g_results.find("PLAY_InputData");
    if (it != g_results.end() && it->second == 0)
        return 0;
    g_streams[port].fed += size;
    return 1;
}

// 0 unless a test set a count (FAKE_SetResult): a check then waits for the
// decoder as long as it runs.
PLAY_API std::uint32_t __stdcall PLAY_GetBufferValue(std::uint32_t, std::uint32_t)
{
    std::lock_guard<std::mutex> hold(g_lock);
    const auto it = g_results.find("PLAY_GetBufferValue");
    return it == g_results.end() ? 0 : it->second;
}

// 0 unless a test set a count (FAKE_SetResult): a clip then waits for the
// port to drain as long as it runs.
PLAY_API std::uint32_t __stdcall PLAY_GetSourceBufferRemain(std::uint32_t port)
{
    StreamPort stream;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> results;
    std::uint32_t remain = 0;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        // The port's entry is copied under the lock. The watermark results are taken only when
        // this port has a callback, so they wait for such a port, and they are delivered once
        // because the swap empties the global list.
        stream = g_streams[port];
        if (stream.water_mark)
            results.swap(g_water_marks);
        const auto it = g_results.find("PLAY_GetSourceBufferRemain");
        if (it != g_results.end())
            remain = it->second;
    }
    for (const auto& result : results)
        stream.water_mark(port, nullptr, result.second, 0, 0, 0, result.first, stream.water_mark_user);
    return remain;
}

// Key frames lie every 100 bytes per second of the file's time.
PLAY_API std::uint32_t __stdcall PLAY_GetKeyFramePos(std::uint32_t port, std::uint32_t value,
                                                     std::uint32_t type, PLAY_FRAME_POS* out)
{
    const std::uint32_t result = JournalPort("PLAY_GetKeyFramePos", port, "%u,%u,%u", port, value, type);
    if (result && out)
        *out = PLAY_FRAME_POS{value / 10, value / 40, value};
    return result;
}

PLAY_API std::uint32_t __stdcall PLAY_GetNextKeyFramePos(std::uint32_t port, std::uint32_t value,
                                                         std::uint32_t type, PLAY_FRAME_POS* out)
{
    const std::uint32_t result = JournalPort("PLAY_GetNextKeyFramePos", port, "%u,%u,%u", port, value, type);
    // The same mapping as PLAY_GetKeyFramePos, so the next key frame is reported at the very value
    // asked for.
    if (result && out)
        *out = PLAY_FRAME_POS{value / 10, value / 40, value};
    return result;
}
