// A control of Kestrin's main window, found from outside the program (the
// end-to-end test, the answering probe) by its id and, where ids repeat
// across the window's panels, its window class.
#pragma once

#include <windows.h>

namespace kestrin_window {

namespace detail {

struct ControlSearch
{
    int id;
    const wchar_t* window_class; // any when null
    HWND found;
};

inline BOOL CALLBACK FindControl(HWND w, LPARAM lp)
{
    auto* search = reinterpret_cast<ControlSearch*>(lp);
    wchar_t window_class[64] = {};
    GetClassNameW(w, window_class, 64);
    if (GetDlgCtrlID(w) != search->id ||
        (search->window_class && lstrcmpiW(window_class, search->window_class)))
        return TRUE;
    search->found = w;
    return FALSE;
}

} // namespace detail

// Null when there is none.
inline HWND Control(HWND main, int id, const wchar_t* window_class = nullptr)
{
    detail::ControlSearch search{id, window_class, nullptr};
    EnumChildWindows(main, &detail::FindControl, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

} // namespace kestrin_window
