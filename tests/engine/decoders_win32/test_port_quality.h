/*
 * Shares the test-set picture quality and the source that reports it.
 */
#pragma once

#include "engine/media/picture_quality_source.h"

namespace decoder_test {
extern uint32_t g_picture_quality;
// Reads g_picture_quality.
extern const media::PictureQualitySource& g_port_quality;
} // namespace decoder_test
