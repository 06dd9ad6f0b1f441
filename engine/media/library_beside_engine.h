// Loading an outside decoder library from beside the engine library, and
// looking up its entry points: shared by the video and audio decoders.
#pragma once

#include "engine/media/decoder_library_path.h"

#include <windows.h>

#include <cstring>

namespace media {

// `path` receives the library's full path; null when the engine module or
// the library is not there.
inline HMODULE load_library_beside_engine(const char* engine_file_name, const char* library_file_name,
                                          char (&path)[kLibraryPathBytes])
{
    std::memset(path, 0, sizeof path);
    HMODULE engine = GetModuleHandleA(engine_file_name);
    if (engine == nullptr || GetModuleFileNameA(engine, path, sizeof path) == 0)
        return nullptr;
    if (!place_library_beside_engine(path, engine_file_name, library_file_name))
        return nullptr;
    return LoadLibraryA(path);
}

// The entry point of a loaded library, or null.
template <typename Function> Function decoder_entry(HMODULE module, const char* name)
{
    return module != nullptr
               ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)))
               : nullptr;
}

} // namespace media
