/*
 * Runs the caller's draw hook under the processor guard; a fault is only reported to the debugger,
 * and drawing carries on.
 */
#include "engine/media/draw_hook_call.h"

#include "engine/base/processor_guard.h"

namespace media {

void CallDrawHookGuarded(RenderDrawHook hook, int32_t port, HDC dc)
{
    if (!engine::run_processor_guarded([hook, port, dc] { hook(port, dc); }))
        OutputDebugStringA("draw callback happen exception\n");
}

} // namespace media
