// The flat-menu hook under Wine: a pop-up menu opened on the hooked thread
// runs in FlatMenuWndProc without its border; one of another thread keeps
// its frame. A timer reads the open menu's window, then ends the menu.
#include "app/core/application/flat_menu.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace kestrin {
namespace {

struct MenuSeen
{
    bool found = false;
    LONG_PTR style = 0;
    LONG_PTR procedure = 0;
};

MenuSeen g_seen;

void CALLBACK LookAtMenu(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND menu = FindWindowW(L"#32768", nullptr);
    if (menu && IsWindowVisible(menu)) {
        g_seen.found = true;
        g_seen.style = GetWindowLongPtrW(menu, GWL_STYLE);
        g_seen.procedure = GetWindowLongPtrW(menu, GWLP_WNDPROC);
    }
    KillTimer(nullptr, id);
    EndMenu();
}

LRESULT CALLBACK PlainProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp)
{
    return DefWindowProcW(hwnd, message, wp, lp);
}

// Opens a menu of two items on this thread; the timer ends it (TrackPopupMenu
// returns then, so the test cannot hang on it).
MenuSeen OpenMenu()
{
    g_seen = MenuSeen();
    WNDCLASSW type = {};
    type.lpfnWndProc = &PlainProc;
    type.hInstance = GetModuleHandleW(nullptr);
    type.lpszClassName = L"FlatMenuTestOwner";
    RegisterClassW(&type);
    HWND owner = CreateWindowExW(0, type.lpszClassName, L"menu owner", WS_POPUP | WS_VISIBLE, 40, 40, 200,
                                 120, nullptr, nullptr, type.hInstance, nullptr);
    SetForegroundWindow(owner);
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 1, L"First");
    AppendMenuW(menu, MF_STRING, 2, L"Second");
    SetTimer(nullptr, 0, 300, &LookAtMenu);
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN, 60, 60, 0, owner, nullptr);
    DestroyMenu(menu);
    DestroyWindow(owner);
    return g_seen;
}

DWORD WINAPI OpenMenuOnItsOwnThread(void* seen)
{
    *static_cast<MenuSeen*>(seen) = OpenMenu();
    return 0;
}

TEST(FlatMenu, MenusOfTheHookedThreadLoseTheirBorderAndOthersKeepIt)
{
    InstallFlatMenuHook(GetModuleHandleW(nullptr));
    const MenuSeen hooked = OpenMenu();
    ASSERT_TRUE(hooked.found);
    EXPECT_EQ(hooked.procedure, reinterpret_cast<LONG_PTR>(&FlatMenuWndProc));
    EXPECT_EQ(hooked.style & WS_BORDER, 0);

    MenuSeen other;
    HANDLE thread = CreateThread(nullptr, 0, &OpenMenuOnItsOwnThread, &other, 0, nullptr);
    ASSERT_EQ(WaitForSingleObject(thread, 30000), WAIT_OBJECT_0);
    CloseHandle(thread);
    ASSERT_TRUE(other.found);
    EXPECT_NE(other.procedure, reinterpret_cast<LONG_PTR>(&FlatMenuWndProc));
}

} // namespace
} // namespace kestrin
