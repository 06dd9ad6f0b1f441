// What the audio decoder takes from its surroundings: the AAC and AMR libraries
// it loads at run time, a guard for calls into them, the debugger output. The
// engine's loader on Windows, fakes in tests.
#pragma once

#include "platform/aubrill/aubrill.h"
#include "platform/sorrel/sorrel.h"

namespace media {

struct AacEntryPoints
{
    AacDecInitFn init;
    AacDecOpenFn open;
    AacDecDecodeFn decode;
    AacDecCloseFn close;
    AacDecDeInitFn deinit;
};

struct AmrEntryPoints
{
    AmrDecodeInitFn init;
    AmrDecodeExitFn exit;
    AmrDecodeFrameFn decode_frame;
};

class AudioDecoderHost
{
  public:
    // Loads the library when that is still to be tried; the entry points (each
    // null while unresolved) are shared by every decoder and live as long as the process.
    virtual const AacEntryPoints& load_aac() = 0;
    virtual const AmrEntryPoints& load_amr() = 0;
    // Runs a call into a library so that a processor exception inside it only
    // ends the call; false when one did.
    virtual bool run_contained(void (*call)(void*), void* context) = 0;
    virtual void write_debug_text(const char* text) = 0;

  protected:
    ~AudioDecoderHost() = default;
};

bool all_known(const AacEntryPoints& entry);
bool all_known(const AmrEntryPoints& entry);

} // namespace media
