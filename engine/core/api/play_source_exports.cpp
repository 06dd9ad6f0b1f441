// Exports that open, feed and query a port's source: recording files,
// pushed streams, the index blob and the file's times.
#include "engine/core/api/play_api.h"

#include "engine/core/api/port_export_frame.h"
#include "engine/core/player/port_player.h"
#include "engine/core/source/port_source.h"

#include <cstring>

using namespace engine;

namespace {

// Six 4-byte words: year, month, day, hour, minute and second.
constexpr std::uint32_t kQueryCurrentTimeLength = 24;
// One byte of frame rate followed by three zero bytes.
constexpr std::uint32_t kQueryFrameRateLength = 4;
// Length reported for the file time range; the source fills the buffer itself.
constexpr std::uint32_t kQueryFileTimeRangeLength = 72;

// Opens a file or stream on a free or reserved port; the port is open after.
template <typename OpenFn> std::uint32_t open_port(std::uint32_t port, OpenFn open)
{
    // Refuses a port that is already open or whose objects do not exist. The open callback must
    // close anything it opened when it fails, because the port is marked open only after a
    // success.
    return with_port_locked(port, [&]() -> std::uint32_t {
        if (port_open(port) || !port_objects_made(port))
            return 0;
        if (!open(*port_manager().Source(port)))
            return 0;
        port_manager().SetPortState(port, PORT_STATE_OPEN);
        return 1;
    });
}

// The port's file or stream is gone: its player, source and output too.
void free_port(std::uint32_t port)
{
    // The objects are destroyed before the port is marked free, so a free port never still holds
    // them.
    port_manager().DestroyPortObjects(port);
    port_manager().SetPortState(port, PORT_STATE_FREE);
}

using KeyFrameLookup = int (CPortSource::*)(std::uint32_t, std::uint32_t, KeyFramePosition*) const;

// The member pointer chooses which source lookup runs. out is written only when the lookup returns
// 1; otherwise the caller's struct is left untouched.
std::uint32_t key_frame_query(std::uint32_t port, std::uint32_t value, std::uint32_t type,
                              PLAY_FRAME_POS* out, KeyFrameLookup lookup)
{
    CPortSource* source = port_source(port);
    // Zeroed, so a lookup that fills only part of it leaves no stray values.
    KeyFramePosition position{};
    if (!source || !out || (source->*lookup)(value, type, &position) != 1)
        return 0;
    *out = PLAY_FRAME_POS{position.offset, position.frame_number, position.milliseconds};
    return 1;
}

} // namespace

std::uint32_t __stdcall PLAY_OpenFile(std::uint32_t port, const char* path)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        return open_port(port, [&](CPortSource& source) {
            // A failed open leaves the port free, and a free port is never
            // closed: the file is closed here on every way out, also when no
            // index thread could be made.
            bool opened = false;
            // An exception from OpenFile closes the source and is rethrown to the export wrapper,
            // so the port stays free with nothing open. A null path counts as not opened.
            try {
                opened = path && source.OpenFile(path) == CPortSource::kOpened;
            } catch (...) {
                source.Close();
                throw;
            }
            if (!opened)
                source.Close();
            return opened;
        });
    });
}

std::uint32_t __stdcall PLAY_CloseFile(std::uint32_t port)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        // The range is checked before PortLockHold, which is taken per port.
        if (!port_in_range(port))
            return 0;
        PortLockHold lock(port);
        // A lock that could not be taken, or a port that is already free, gives 0 with nothing
        // changed.
        if (!lock.Held() || port_state(port) == PORT_STATE_FREE)
            return 0;
        CPortSource* source = port_manager().Source(port);
        CPortPlayer* player = port_manager().Player(port);
        // A stop that timed out is finished here first: its graph goes back to
        // the pool closed, or, while its thread or a tick still runs, the port
        // stays open.
        if (!source || !player || !player->ReadyToClose()) {
            port_manager().SetLastError(port, PLAY_ERR_NO_OBJECT);
            return 0;
        }
        // The port is freed whatever the source's close returns, and that result is what the
        // caller receives.
        const int closed = source->Close();
        free_port(port);
        return static_cast<std::uint32_t>(closed);
    });
}

// The two middle parameters are ignored; only buffer_size reaches the source.
std::uint32_t __stdcall PLAY_OpenStream(std::uint32_t port, std::uint32_t, std::uint32_t,
                                        std::uint32_t buffer_size)
{
    return run_port_export(__func__, port, 0u, [&] {
        return open_port(port, [&](CPortSource& source) { return source.OpenStream(buffer_size) != 0; });
    });
}

std::uint32_t __stdcall PLAY_OpenStreamEx(std::uint32_t port, std::uint32_t header,
                                          std::uint32_t header_length, std::uint32_t buffer_size)
{
    // The header and its length are passed to PLAY_OpenStream, which ignores them.
    return run_port_export(__func__, port, 0u,
                           [&] { return PLAY_OpenStream(port, header, header_length, buffer_size); });
}

std::uint32_t __stdcall PLAY_CloseStream(std::uint32_t port)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        return with_open_port_locked(port, [&]() -> std::uint32_t {
            // The stop comes first so the readiness check below sees the port after it.
            PLAY_Stop(port);
            // A play thread or a tick that did not end still uses the port's
            // objects: the port stays open, and a later close finishes the stop.
            if (CPortPlayer* player = port_manager().Player(port); player && !player->ReadyToClose()) {
                port_manager().SetLastError(port, PLAY_ERR_NO_OBJECT);
                return 0;
            }
            // The stream is closed only if a source exists, but the port is freed in either case.
            if (CPortSource* source = port_manager().Source(port))
                source->CloseStream();
            free_port(port);
            return 1;
        });
    });
}

std::uint32_t __stdcall PLAY_CloseStreamEx(std::uint32_t port)
{
    return run_port_export(__func__, port, 0u, [&] { return PLAY_CloseStream(port); });
}

// Needs only the port's objects, not an open port; the extraction code calls it before
// PLAY_OpenStream.
std::uint32_t __stdcall PLAY_SetStreamOpenMode(std::uint32_t port, std::uint32_t mode)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        if (!port_objects_made(port))
            return 0;
        port_manager().Context(port).SetStreamOpenMode(mode);
        return 1;
    });
}

std::uint32_t __stdcall PLAY_InputData(std::uint32_t port, const std::uint8_t* data, std::uint32_t length)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        // Needs the port open and locked; returns the player's result, which the extraction code
        // treats as accepted only when it is 1.
        return with_open_port_locked(port, [&]() -> std::uint32_t {
            CPortPlayer* player = port_player(port);
            return player && data ? static_cast<std::uint32_t>(player->InputData(data, length)) : 0;
        });
    });
}

std::uint32_t __stdcall PLAY_InputVideoData(std::uint32_t port, const std::uint8_t* data,
                                            std::uint32_t length)
{
    // Unlike PLAY_InputData, this checks only for a player and data, with no port lock and no open
    // check.
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        CPortPlayer* player = port_player(port);
        return player && data ? static_cast<std::uint32_t>(player->InputVideoData(data, length)) : 0;
    });
}

std::uint32_t __stdcall PLAY_InputAudioData(std::uint32_t port, const std::uint8_t* data,
                                            std::uint32_t length)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        // Same checks as the video form: a player and non-null data, with no lock.
        CPortPlayer* player = port_player(port);
        return player && data ? static_cast<std::uint32_t>(player->InputAudioData(data, length)) : 0;
    });
}

std::uint32_t __stdcall PLAY_GetSourceBufferRemain(std::uint32_t port)
{
    return run_port_export(__func__, port, 0u, [&] {
        return read_object(port_player(port), [&](CPortPlayer& player) { return player.GetSourceRemain(); });
    });
}

std::uint32_t __stdcall PLAY_ResetSourceBuffer(std::uint32_t port)
{
    // Takes the port lock; returns 0 when the port has no player.
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        return with_port_locked(port, [&]() -> std::uint32_t {
            CPortPlayer* player = port_player(port);
            return player ? static_cast<std::uint32_t>(player->ResetSourceBuffer()) : 0;
        });
    });
}

std::uint32_t __stdcall PLAY_ResetBuffer(std::uint32_t port, std::uint32_t type)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        // type selects the buffer; the extraction code resets type 3. No port lock is taken.
        return read_object(port_player(port), [&](CPortPlayer& player) {
            return static_cast<std::uint32_t>(player.ResetBuffer(type));
        });
    });
}

std::uint32_t __stdcall PLAY_GetBufferValue(std::uint32_t port, std::uint32_t type)
{
    return run_port_export(__func__, port, 0u, [&] {
        // type selects the buffer, as in PLAY_ResetBuffer; read without the port lock.
        return read_object(port_player(port),
                           [&](CPortPlayer& player) { return player.GetBufferValue(type); });
    });
}

std::uint32_t __stdcall PLAY_GetRefValue(std::uint32_t port, std::uint8_t* buffer, std::uint32_t* length)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        // buffer and length go to the source unchecked.
        return read_object(port_source(port), [&](CPortSource& source) {
            return static_cast<std::uint32_t>(source.GetRefValue(buffer, length));
        });
    });
}

std::uint32_t __stdcall PLAY_SetRefValue(std::uint32_t port, const std::uint8_t* blob, std::uint32_t length)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        // length is passed as a signed 32-bit value: 3000000000 arrives as -1294967296.
        if (!port_objects_made(port) || !blob)
            return 0;
        return static_cast<std::uint32_t>(
            port_manager().Source(port)->SetRefValue(blob, static_cast<std::int32_t>(length)));
    });
}

std::uint32_t __stdcall PLAY_GetFileTime(std::uint32_t port)
{
    return run_port_export(__func__, port, 0u, [&] {
        // Duration as reported by the source.
        return read_object(port_source(port), [&](CPortSource& source) { return source.GetDuration(); });
    });
}

std::uint32_t __stdcall PLAY_GetFileTotalFrames(std::uint32_t port)
{
    return run_port_export(__func__, port, 0u, [&] {
        // Frame count as reported by the source.
        return read_object(port_source(port), [&](CPortSource& source) { return source.GetTotalFrames(); });
    });
}

std::uint32_t __stdcall PLAY_GetKeyFramePos(std::uint32_t port, std::uint32_t value, std::uint32_t type,
                                            PLAY_FRAME_POS* out)
{
    return run_port_export(__func__, port, 0u, [&] {
        // Looks up a key frame position for value and type.
        return key_frame_query(port, value, type, out, &CPortSource::GetKeyFramePos);
    });
}

std::uint32_t __stdcall PLAY_GetNextKeyFramePos(std::uint32_t port, std::uint32_t value, std::uint32_t type,
                                                PLAY_FRAME_POS* out)
{
    return run_port_export(__func__, port, 0u, [&] {
        // Same as PLAY_GetKeyFramePos, but uses the source's next key frame lookup.
        return key_frame_query(port, value, type, out, &CPortSource::GetNextKeyFramePos);
    });
}

std::uint32_t __stdcall PLAY_QueryInfo(std::uint32_t port, std::uint32_t code, std::uint8_t* buffer,
                                       std::int32_t buffer_length, std::uint32_t* returned_length)
{
    return run_port_export(__func__, port, 0u, [&]() -> std::uint32_t {
        CPortPlayer* player = port_player(port);
        if (!player || !buffer || !returned_length)
            return 0;
        // A negative buffer_length counts as no room: -5 gives 0, so the needed length is reported
        // but nothing is written.
        const std::uint32_t room = buffer_length > 0 ? static_cast<std::uint32_t>(buffer_length) : 0;
        switch (code) {
        // The needed length is always reported and the words are written only when they fit; the
        // call returns 0 in either case.
        case PLAY_QUERY_CURRENT_TIME: {
            *returned_length = kQueryCurrentTimeLength;
            if (room >= kQueryCurrentTimeLength) {
                GraphCalendarTime time;
                player->Graph()->QueryCurrentTime(&time);
                const std::uint32_t words[6] = {time.year, time.month,  time.day,
                                                time.hour, time.minute, time.second};
                std::memcpy(buffer, words, sizeof words);
            }
            return 0;
        }
        case PLAY_QUERY_FRAME_RATE:
            *returned_length = kQueryFrameRateLength;
            if (room >= kQueryFrameRateLength) {
                // The rate is truncated to one byte: a rate of 25 gives the bytes 25, 0, 0, 0.
                const std::uint8_t rate[4] = {static_cast<std::uint8_t>(player->Graph()->GetFrameRate()), 0,
                                              0, 0};
                std::memcpy(buffer, rate, sizeof rate);
            }
            return 0;
        // The length is reported before the source is asked; the source's result, given the room,
        // is returned, or 0 when there is no source.
        case PLAY_QUERY_FILE_TIME_RANGE: {
            *returned_length = kQueryFileTimeRangeLength;
            CPortSource* source = port_manager().Source(port);
            return source ? static_cast<std::uint32_t>(source->GetFileTimeRange(buffer, room)) : 0;
        }
        // An unknown code returns 0 and leaves returned_length unchanged.
        default:
            return 0;
        }
    });
}
