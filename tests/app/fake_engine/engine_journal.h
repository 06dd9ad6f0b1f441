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
// The file end as the engine decides it, with the function and user value
// set now, and its call, which comes later on a thread of its own.
PLAY_API std::uint32_t __stdcall FAKE_DecideFileEnd(std::uint32_t port);
PLAY_API std::uint32_t __stdcall FAKE_CallDecidedFileEnd(std::uint32_t port);
PLAY_API std::uint32_t __stdcall FAKE_FireFileRef(std::uint32_t port, std::uint32_t ready);

// The result of the named function for one port, before the general one;
// "PLAY_OpenFile:LastError" names the system error that a failed open leaves,
// "PLAY_CloseFile:FileRef" the ready value of an index report that the close
// makes (a build that ended while the close waited for it).
PLAY_API void __stdcall FAKE_SetPortResult(const char* function, std::uint32_t port, std::uint32_t result);
// Forgets the calls journalled so far, every scripted result, the open
// ports and the callbacks (and the file ends decided): a test that begins with it reads only its own
// calls, never those an earlier test's run left behind.
PLAY_API void __stdcall FAKE_Reset();
// The calls refused since the last reset because of their port's state, as
// the engine refuses them: an open of a port that is open, a close of one
// that plays (started and not stopped since).
PLAY_API std::uint32_t __stdcall FAKE_StateRefusals();
// The index blob that PLAY_GetRefValue hands out for every port.
PLAY_API void __stdcall FAKE_SetRefBlob(const std::uint8_t* blob, std::uint32_t length);
// The picture size that PLAY_GetPictureSize gives (0 x 0: unknown).
PLAY_API void __stdcall FAKE_SetPictureSize(std::uint32_t width, std::uint32_t height);
// Calls the GPS or video-info callback of a port with a payload of length
// bytes (the GPS one) or a video info of the given date-time.
PLAY_API std::uint32_t __stdcall FAKE_FireGps(std::uint32_t port, const std::uint8_t* payload,
                                              std::uint32_t length);
PLAY_API std::uint32_t __stdcall FAKE_FireVideoInfo(std::uint32_t port);
// Hands count decoded width x height pictures to the decode callback that
// the last PLAY_PlayAllTime took; the number handed.
PLAY_API std::uint32_t __stdcall FAKE_FireDecode(std::uint32_t count, std::uint32_t width,
                                                 std::uint32_t height);

// The watermark results (result, frame time) that the next stream fed with
// a watermark callback reports, once, when its feeder waits for the buffers.
PLAY_API void __stdcall FAKE_SetWaterMarkResults(const std::uint32_t* results, const std::uint32_t* times,
                                                 std::uint32_t count);
// The bytes fed to a stream port since it was opened.
PLAY_API std::uint64_t __stdcall FAKE_StreamBytes(std::uint32_t port);

} // extern "C"
