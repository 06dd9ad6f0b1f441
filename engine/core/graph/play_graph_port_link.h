// What a play graph needs of its port beyond its own objects: the fluency
// setting, the demux callback and the check-failure message. Defined by
// Morvant over the port manager; graph tests link their own recording
// definitions instead.
#pragma once

#include "engine/base/play_callbacks.h"

#include <cstdint>

namespace engine {

std::uint32_t port_fluency(std::uint32_t port);
void reset_port_fluency(std::uint32_t port);
bool port_demux_wanted(std::uint32_t port);
void fire_port_demux(std::uint32_t port, const std::uint8_t* frame, std::uint32_t length,
                     const PLAY_DEMUX_INFO& info);
// A video frame failed its check value.
void post_port_check_failure(std::uint32_t port, std::uint32_t frame_number);

} // namespace engine
