// Imports Morvant.dll as the main program does, uses it and returns from
// main. Just before the return it sets the event named by its first
// argument, from which its driver times the end of the process. The second
// argument says what is left at the return: "playing", a stream port
// playing; "stopped", a stream port played, stopped and closed, its play
// graph idle; "capturing", the audio capture running and no play graph;
// "mounting", a stream port playing and another thread inside PLAY_InitDisk,
// waiting for the first sector of a disk that never answers.
#include "engine/core/api/play_api.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void PLAY_CALLBACK IgnoreRecordedSound(const std::uint8_t*, std::uint32_t, void*)
{
}

DWORD WINAPI InitDisk(LPVOID)
{
    return PLAY_InitDisk();
}

// The disk is a pipe of this program's, which it never writes to: true once
// PLAY_InitDisk, on a thread of its own, has opened it.
bool MountADiskThatNeverAnswers(const char* name)
{
    const std::string pipe = std::string("\\\\.\\pipe\\") + name;
    const HANDLE disk = CreateNamedPipeA(pipe.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 512,
                                         512, 0, nullptr);
    if (disk == INVALID_HANDLE_VALUE || _putenv_s("KESTRIN_DISK_IMAGES", pipe.c_str()) != 0 ||
        !CreateThread(nullptr, 0, &InitDisk, nullptr, 0, nullptr))
        return false;
    return ConnectNamedPipe(disk, nullptr) || GetLastError() == ERROR_PIPE_CONNECTED;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    PLAY_GetCaps();
    const bool mounting = std::strcmp(argv[2], "mounting") == 0;
    const bool playing = mounting || std::strcmp(argv[2], "playing") == 0;
    if (playing || std::strcmp(argv[2], "stopped") == 0) {
        constexpr std::uint32_t kPort = 120;
        PLAY_SetStreamOpenMode(kPort, 1);
        if (!PLAY_OpenStream(kPort, 0, 0, 102400) || !PLAY_Play(kPort, nullptr))
            return 3;
        if (!playing && (!PLAY_Stop(kPort) || !PLAY_CloseStream(kPort)))
            return 3;
    }
    if (std::strcmp(argv[2], "capturing") == 0 &&
        !PLAY_OpenAudioRecord(&IgnoreRecordedSound, 16, 8000, 640, 0, nullptr))
        return 5;
    if (mounting && !MountADiskThatNeverAnswers(argv[1]))
        return 6;
    const HANDLE returned = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[1]);
    if (!returned)
        return 4;
    SetEvent(returned);
    CloseHandle(returned);
    return 0;
}
