#include "engine/media/decoder_library_path.h"

#include <cctype>
#include <cstring>

namespace media {

bool place_library_beside_engine(char (&path)[kLibraryPathBytes], const char* engine_file_name,
                                 const char* library_file_name)
{
    path[kLibraryPathBytes - 1] = '\0';
    for (char& c : path)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const size_t engine_length = std::strlen(engine_file_name);
    const size_t library_length = std::strlen(library_file_name);
    for (size_t p = 0; p < kEngineNameSearchEnd; ++p) {
        if (std::memcmp(path + p, engine_file_name, engine_length) != 0)
            continue;
        if (p + library_length >= kLibraryPathBytes)
            return false;
        std::memset(path + p, 0, kLibraryPathBytes - p);
        std::memcpy(path + p, library_file_name, library_length);
        return true;
    }
    return false;
}

} // namespace media
