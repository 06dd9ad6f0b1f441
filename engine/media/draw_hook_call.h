// The caller's draw hook runs under the processor-exception guard: a fault in
// the caller's drawing must not end the engine's drawing.
#pragma once

#include "engine/media/video_render.h"

namespace media {

void CallDrawHookGuarded(RenderDrawHook hook, int32_t port, HDC dc);

} // namespace media
