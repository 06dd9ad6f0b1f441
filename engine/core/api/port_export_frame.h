// The steps every exported port function follows: the boundary no
// exception crosses, the range check, the port's objects made or looked up,
// the open-state test.
#pragma once

#include "engine/base/export_boundary.h"
#include "engine/base/lock_waits.h"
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

// A port's lock, held for an export. A callback of the port that calls back
// into the engine may run on a thread that the lock's holder waits for (a
// stop waiting for the port's timer worker, play thread or sound thread, a
// close for a caller redrawing the last picture): it does not wait for the
// lock then, and the export answers its failure at once, with last error 2.
class PortLockHold
{
  public:
    explicit PortLockHold(std::uint32_t port)
        : lock_(port_manager().PortLock(port)), held_(EnterUnlessAwaited(lock_))
    {
        if (!held_)
            port_manager().SetLastError(port, PLAY_ERR_NO_OBJECT);
    }
    ~PortLockHold()
    {
        if (held_)
            lock_.Leave();
    }
    PortLockHold(const PortLockHold&) = delete;
    PortLockHold& operator=(const PortLockHold&) = delete;

    bool Held() const { return held_; }

  private:
    CriticalSection& lock_;
    const bool held_;
};

// `body` under the port's lock (0 for a port above 500, or when the lock's
// holder waits for this thread): a stop or close cannot come between what
// it checks and what it does.
template <typename Body> std::uint32_t with_port_locked(std::uint32_t port, Body body)
{
    if (!port_in_range(port))
        return 0;
    PortLockHold lock(port);
    return lock.Held() ? body() : 0;
}

// Functions that change what an open port does: `body` runs under the
// port's lock, and only while the port is open; else the answer is 0.
template <typename Body> std::uint32_t with_open_port_locked(std::uint32_t port, Body body)
{
    return with_port_locked(port, [&]() -> std::uint32_t { return port_open(port) ? body() : 0; });
}

} // namespace engine
