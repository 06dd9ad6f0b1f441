// The play graph's view of its port inside Morvant: the port manager.
#include "engine/core/graph/play_graph_port_link.h"

#include "engine/core/port/library_objects.h"

namespace engine {

// Returns the port manager's stored fluency value as it stands; FluencyPerMille maps it to a queue
// depth.
std::uint32_t port_fluency(std::uint32_t port)
{
    return port_manager().Fluency(port);
}

void reset_port_fluency(std::uint32_t port)
{
    port_manager().ResetFluency(port);
}

bool port_demux_wanted(std::uint32_t port)
{
    // A port outside the range, or one without callbacks, counts as not wanting demux.
    const CPortCallbacks* callbacks = port_in_range(port) ? port_manager().Callbacks(port) : nullptr;
    return callbacks && callbacks->IsEnabled(CB_DEMUX);
}

void fire_port_demux(std::uint32_t port, const std::uint8_t* frame, std::uint32_t length,
                     const PLAY_DEMUX_INFO& info)
{
    // Uses the same guard as port_demux_wanted, and the frame goes on untouched with the info
    // passed by address.
    if (CPortCallbacks* callbacks = port_in_range(port) ? port_manager().Callbacks(port) : nullptr)
        callbacks->FireDemux(frame, length, &info);
}

void post_port_check_failure(std::uint32_t port, std::uint32_t frame_number)
{
    // wParam carries the frame number and lParam the port.
    port_manager().PostPortMessage(port, PORT_MSG_FRAME_CHECK, static_cast<WPARAM>(frame_number),
                                   static_cast<LPARAM>(port));
}

} // namespace engine
