// An empty library that stands where the engine library would: the audio
// decoder looks for its libraries beside it.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID)
{
    return TRUE;
}
