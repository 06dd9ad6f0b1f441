// Where an outside decoder library lives: beside the engine library, found
// by the engine's own file name in its lower-cased module path.
#pragma once

namespace engine {

constexpr int kDecoderPathCapacity = 1280;

// buffer holds the engine's full module path (zero-terminated, capacity
// kDecoderPathCapacity). Lower-cases it and puts libraryName in place of
// "morvant.dll"; false (buffer lower-cased only) when that name is absent.
bool place_decoder_library_name(char* buffer, const char* libraryName);

} // namespace engine
