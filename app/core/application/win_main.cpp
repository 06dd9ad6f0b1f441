// Kestrin.exe: the application object runs the whole program; it always
// answers FALSE, and the process ends with code 0 as the class library's
// would.
#include "app/core/application/kestrin_app.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    kestrin::theApp.m_hInstance = instance;
    kestrin::theApp.InitInstance();
    return 0;
}
