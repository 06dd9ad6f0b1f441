#include "engine/media/decoder_library.h"

#include <cstring>

namespace engine {

HMODULE load_decoder_library_once(DecoderLibrary& library)
{
    if (library.loadAttempted)
        return library.module;
    library.loadAttempted = true;
    HMODULE engineModule = GetModuleHandleA("morvant.dll");
    if (engineModule == nullptr)
        return nullptr;
    std::memset(library.path, 0, sizeof library.path);
    GetModuleFileNameA(engineModule, library.path, media::kLibraryPathBytes);
    if (media::place_library_beside_engine(library.path, "morvant.dll", library.fileName))
        library.module = LoadLibraryA(library.path);
    return library.module;
}

} // namespace engine
