// Pop-up menus of the UI thread without border and shadow: a thread hook
// subclasses each menu window as it is made.
#pragma once

#include <windows.h>

namespace kestrin {

// Installs MenuHookProc for the calling thread; it lives as long as the
// thread, so the handle is not kept.
void InstallFlatMenuHook(HINSTANCE instance);

LRESULT CALLBACK MenuHookProc(int code, WPARAM wp, LPARAM lp);
LRESULT CALLBACK FlatMenuWndProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp);

} // namespace kestrin
