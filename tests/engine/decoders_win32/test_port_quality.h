#pragma once

#include "engine/media/port_picture_quality.h"

namespace decoder_test {
extern uint32_t g_picture_quality;
} // namespace decoder_test
