// The application object: prepares the process (one instance, error mode,
// crash filter, flat menus, language, the map controls' registration, the
// index cache cap), then runs the main window as a modal dialog. The whole
// run of the program is that dialog; InitInstance always returns FALSE.
#pragma once

#include "platform/ui/window.h"

#include <windows.h>

namespace kestrin {

class CKestrinApp
{
  public:
    BOOL InitInstance();
    // Runs Regocx.bat and writes the MapX settings; TRUE when both succeeded.
    BOOL EnsureOcxRegistered();

    HINSTANCE m_hInstance = nullptr;
    // The main window while it runs; panels reach it through here.
    ui::Window* m_pMainWnd = nullptr;
    // 0 Chinese, 1 English: read once at start, changed only by a restart.
    int m_nLanguage = 0;
    // Released and closed only by the restart.
    HANDLE m_hInstanceSemaphore = nullptr;
};

extern CKestrinApp theApp;

// Makes the main window, sets m_pMainWnd while it runs and returns its
// DoModal result. The program supplies it (a test program its own window).
INT_PTR RunMainWindow(CKestrinApp& app);

} // namespace kestrin
