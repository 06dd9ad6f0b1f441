/*
 * Stores a port's message target and posts through it; a record is enabled exactly when it has a
 * window.
 */
#include "engine/core/context/port_message.h"

namespace engine {

void set_port_message(PortMessage& record, HWND window, std::uint32_t message)
{
    record.window = window;
    record.message = message;
    record.enabled = window ? 1u : 0u;
}

bool post_port_message(const PortMessage& record, WPARAM wparam, LPARAM lparam)
{
    if (!record.enabled)
        return false;
    return PostMessageA(record.window, record.message, wparam, lparam) != FALSE;
}

} // namespace engine
