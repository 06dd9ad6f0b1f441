// The window messages a port posts to its caller: one record per kind,
// filled by PLAY_SetFileEndMsg, PLAY_SetEncChangeMsg and PLAY_SetAviCrcMsg.
#pragma once

#include <windows.h>

#include <cstdint>

namespace engine {

enum PortMessageKind : std::uint32_t {
    PORT_MSG_ENC_CHANGE = 0,  // picture size changed: wParam 0, lParam 0
    PORT_MSG_FILE_END = 1,    // end of file: wParam 0, lParam port
    PORT_MSG_FRAME_CHECK = 2, // failed frame check: wParam frame number, lParam port
    PORT_MSG_KIND_COUNT = 3,
};

struct PortMessage
{
    std::uint32_t enabled; // 0 for a record that was never set or got no window
    HWND window;
    std::uint32_t message;
};

// A null window disables the record: posting to no window would reach the
// posting thread's own queue instead of the caller.
void set_port_message(PortMessage& record, HWND window, std::uint32_t message);

// True when the record is enabled and the message was queued.
bool post_port_message(const PortMessage& record, WPARAM wparam, LPARAM lparam);

} // namespace engine
