// The steps every exported port function follows: the boundary no
// exception crosses, the range check, the port's objects made or looked up,
// the open-state test.
#pragma once

#include "engine/base/export_boundary.h"
#include "engine/core/port/library_objects.h"

#include <utility>

namespace engine {

// run_export for an export that names a port: a stopped exception also
// leaves the port's last error where the table has a code for its kind.
template <typename Answer, typename Body>
Answer run_port_export(const char* entry, std::uint32_t port, Answer failure, Body&& body) noexcept
{
    return run_export(entry, failure, std::forward<Body>(body), [port](StoppedException kind) {
        if (!port_in_range(port) || kind == StoppedException::kOther)
            return;
        port_manager().SetLastError(port,
                                    kind == StoppedException::kNoMemory ? PLAY_ERR_ALLOC : PLAY_ERR_THREAD);
    });
}

// The port's object through `get`, or null with last error 2 (and null for
// a port above 500, which has no last error).
template <typename T> T* port_object(std::uint32_t port, T* (CTQPLAY_MANAGE::*get)(std::uint32_t) const)
{
    if (!port_in_range(port))
        return nullptr;
    T* object = (port_manager().*get)(port);
    if (!object)
        port_manager().SetLastError(port, PLAY_ERR_NO_OBJECT);
    return object;
}

inline CPortPlayer* port_player(std::uint32_t port)
{
    return port_object(port, &CTQPLAY_MANAGE::Player);
}
inline CPortSource* port_source(std::uint32_t port)
{
    return port_object(port, &CTQPLAY_MANAGE::Source);
}
inline CPortOutput* port_output(std::uint32_t port)
{
    return port_object(port, &CTQPLAY_MANAGE::Output);
}

// A function that only reads one of the port's objects: what `read` answers,
// or 0 when the port has no such object.
template <typename T, typename Read> auto read_object(T* object, Read read) -> decltype(read(*object))
{
    return object ? read(*object) : decltype(read(*object)){};
}

// The set-up functions make the port's objects first.
inline bool port_objects_made(std::uint32_t port)
{
    return port_in_range(port) && port_manager().CreatePortObjects(port) == 0;
}

inline std::uint32_t port_state(std::uint32_t port)
{
    std::uint32_t state = PORT_STATE_FREE;
    port_manager().GetPortState(port, &state);
    return state;
}

inline bool port_open(std::uint32_t port)
{
    return port_state(port) == PORT_STATE_OPEN;
}

// `body` under the port's lock (0 for a port above 500): a stop or close
// cannot come between what it checks and what it does.
template <typename Body> std::uint32_t with_port_locked(std::uint32_t port, Body body)
{
    if (!port_in_range(port))
        return 0;
    CAutoLock lock(port_manager().PortLock(port));
    return body();
}

// Functions that change what an open port does: `body` runs under the
// port's lock, and only while the port is open; else the answer is 0.
template <typename Body> std::uint32_t with_open_port_locked(std::uint32_t port, Body body)
{
    return with_port_locked(port, [&]() -> std::uint32_t { return port_open(port) ? body() : 0; });
}

} // namespace engine
