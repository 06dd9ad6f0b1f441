/*
 * Implements the port-state table and the count of ports holding timer type 1, both kept by
 * callers under the manager's locks.
 */
#include "engine/core/context/port_table.h"

namespace engine {

bool PortStateTable::get(std::uint32_t port, std::uint32_t* state) const
{
    if (!port_in_range(port))
        return false;
    *state = states_[port];
    return true;
}

bool PortStateTable::set(std::uint32_t port, std::uint32_t state)
{
    if (!port_in_range(port))
        return false;
    states_[port] = state;
    return true;
}

bool PortStateTable::reserve_free_port(std::uint32_t* port)
{
    // Ports 0..100 are never handed out here; the search runs upward, so the lowest free port of
    // 101..500 is taken.
    for (std::uint32_t p = kFirstFreePort; p <= PLAY_MAX_PORT; ++p) {
        if (states_[p] == PORT_STATE_FREE) {
            states_[p] = PORT_STATE_RESERVED;
            *port = p;
            return true;
        }
    }
    return false;
}

bool TimerTypeHolders::request(std::uint32_t* type, std::uint32_t asked)
{
    if (asked == TIMER_TYPE_1) {
        // Asking again for type 1 when it is already held takes no further place.
        if (*type == TIMER_TYPE_1)
            return true;
        if (holders_ >= kMaxHolders)
            return false;
        ++holders_;
        *type = TIMER_TYPE_1;
        return true;
    }
    // Any other type is always granted; a port leaving type 1 frees a place for another.
    if (*type == TIMER_TYPE_1)
        --holders_;
    *type = asked;
    return true;
}

} // namespace engine
