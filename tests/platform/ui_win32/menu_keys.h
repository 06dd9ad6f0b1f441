// Keys for a pop-up menu's own loop, which reads the thread's queue: a
// timer posts them to the menu's owner once the menu is open.
#pragma once

#include <windows.h>

#include <utility>
#include <vector>

namespace menu_keys {

inline std::vector<WPARAM>& Queued()
{
    static std::vector<WPARAM> keys;
    return keys;
}

inline void CALLBACK PostQueued(HWND hwnd, UINT, UINT_PTR id, DWORD)
{
    KillTimer(hwnd, id);
    for (WPARAM key : Queued()) {
        PostMessageW(hwnd, WM_KEYDOWN, key, 0);
        PostMessageW(hwnd, WM_KEYUP, key, 0xC0000000);
    }
}

// Call before the menu opens on owner.
inline void TypeIntoNextMenu(HWND owner, std::vector<WPARAM> keys)
{
    Queued() = std::move(keys);
    // An item under the pointer, where another test left it, would be
    // chosen as the menu opens and the keys would move on from there.
    SetCursorPos(0, 0);
    SetForegroundWindow(owner);
    SetTimer(owner, 1, 100, &PostQueued);
}

} // namespace menu_keys
