/*
 * Loads a decoder library at most once: the attempt is marked before loading, so a failed load
 * returns null ever after.
 */
#include "engine/media/decoder_library.h"

namespace media {

HMODULE load_decoder_library_once(DecoderLibrary& library)
{
    if (library.loadAttempted)
        return library.module;
    library.loadAttempted = true;
    library.module = media::load_library_beside_engine("morvant.dll", library.fileName, library.path);
    return library.module;
}

} // namespace media
