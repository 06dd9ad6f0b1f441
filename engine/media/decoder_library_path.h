#pragma once
#include <cstddef>

// Decoder libraries live beside the engine library: the engine's own full path
// with its file name replaced by the library's.
namespace media {

constexpr size_t kLibraryPathBytes = 1280;
// The engine's file name is looked for only this far into the path.
constexpr size_t kEngineNameSearchEnd = 1024;

// Lower-cases `path` (the engine's full path, zero-terminated) in place, finds
// `engine_file_name` (lower case) in it and writes `library_file_name` over it
// and the rest of the buffer. False when the engine's name is not there (the
// library then counts as missing) or the result would not fit.
bool place_library_beside_engine(char (&path)[kLibraryPathBytes], const char* engine_file_name,
                                 const char* library_file_name);

} // namespace media
