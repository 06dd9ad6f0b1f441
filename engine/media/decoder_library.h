// Process-wide state of one kind of outside decoder library: loaded at most
// once, from beside the engine library, under the kind's own lock, and
// never unloaded.
#pragma once

#include "engine/base/auto_lock.h"
#include "engine/media/library_beside_engine.h"

#include <windows.h>

namespace media {

struct DecoderLibrary
{
    explicit DecoderLibrary(const char* fileName) : fileName(fileName) {}

    const char* fileName; // lower case, as placed beside "morvant.dll"
    engine::CriticalSection lock;
    bool loadAttempted = false;
    HMODULE module = nullptr;
    char path[media::kLibraryPathBytes] = {};
};

// Call with library.lock held. The first call locates and loads the library
// (a failure stays a failure); later calls return the same module or null.
HMODULE load_decoder_library_once(DecoderLibrary& library);

} // namespace media
