// A stand-in for the engine library in tests of the main program: its PLAY_*
// exports write each call to a journal and return scripted results, and the
// callbacks the program sets are fired when a test asks.
#pragma once

#include "engine/core/api/play_api.h"

extern "C" {

// Copies the journal since the last take ("PLAY_Fast(101)\n" per call) into
// buffer and empties it; the journal's length in bytes. A null buffer only
// asks for the length.
PLAY_API std::uint32_t __stdcall FAKE_TakeJournal(char* buffer, std::uint32_t size);
// The result of every later call of the named function (1 at first).
PLAY_API void __stdcall FAKE_SetResult(const char* function, std::uint32_t result);
// Calls the port's file-end or file-index callback, as the engine would.
PLAY_API std::uint32_t __stdcall FAKE_FireFileEnd(std::uint32_t port);
PLAY_API std::uint32_t __stdcall FAKE_FireFileRef(std::uint32_t port, std::uint32_t ready);

} // extern "C"
