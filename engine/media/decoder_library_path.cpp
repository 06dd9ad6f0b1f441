/*
 * Turns the engine's module path into a decoder library's path: it lower-cases the path, finds
 * where "morvant.dll" first starts within the searched range, and writes the library name there
 * over a zeroed tail.
 */
#include "engine/media/decoder_library_path.h"

#include <cstring>

namespace engine {
namespace {

constexpr char kEngineFileName[] = "morvant.dll";
constexpr int kEngineFileNameLength = sizeof(kEngineFileName) - 1;
constexpr int kLastSearchedPosition = 1023;

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

bool place_decoder_library_name(char* buffer, const char* libraryName)
{
    for (int i = 0; i < kDecoderPathCapacity; ++i)
        buffer[i] = lower(buffer[i]);
    for (int p = 0; p <= kLastSearchedPosition; ++p) {
        if (std::memcmp(buffer + p, kEngineFileName, kEngineFileNameLength) != 0)
            continue;
        const size_t nameLength = std::strlen(libraryName);
        // Room must remain for the terminator, so a name that would end exactly at the capacity is
        // refused and the buffer is left lower-cased only.
        if (p + nameLength >= static_cast<size_t>(kDecoderPathCapacity))
            return false;
        std::memset(buffer + p, 0, kDecoderPathCapacity - p);
        std::memcpy(buffer + p, libraryName, nameLength);
        return true;
    }
    return false;
}

} // namespace engine
