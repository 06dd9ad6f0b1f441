// Imports Morvant.dll as the main program does, uses it and returns from
// main. Just before the return it sets the event named by its first
// argument, from which its driver times the end of the process. With the
// second argument "playing" a stream port is left playing at the return.
#include "engine/core/api/play_api.h"

#include <windows.h>

#include <cstring>

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    PLAY_GetCaps();
    if (std::strcmp(argv[2], "playing") == 0) {
        constexpr std::uint32_t kPort = 120;
        PLAY_SetStreamOpenMode(kPort, 1);
        if (!PLAY_OpenStream(kPort, 0, 0, 102400) || !PLAY_Play(kPort, nullptr))
            return 3;
    }
    const HANDLE returned = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[1]);
    if (!returned)
        return 4;
    SetEvent(returned);
    CloseHandle(returned);
    return 0;
}
