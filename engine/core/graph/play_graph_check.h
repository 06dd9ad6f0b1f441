// The check values that guard TQAV frames: the 0x88 extension over a
// frame's content, and the two checks of a JPEG or BMP picture block.
#pragma once

#include "engine/core/parse/frame_info.h"

#include <cstdint>

namespace engine {

enum FrameCheckResult {
    kFrameCheckNone, // no 0x88 item, or a method that tests nothing
    kFrameCheckPassed,
    kFrameCheckFailed,
};

struct FrameCheck
{
    FrameCheckResult result = kFrameCheckNone;
    std::uint8_t method = 0;
};

// Walks the extension area from header byte 24 over leading 0x80, 0x81 and
// 0x83 items; a 0x88 item there is tested against the frame's content.
FrameCheck TestFrameCheckValue(const TQ_FRAME_INFO& frame);

// 1 when a picture block's check values hold, else 0.
int VerifyPictureBlock(const TQ_FRAME_INFO& frame);

} // namespace engine
