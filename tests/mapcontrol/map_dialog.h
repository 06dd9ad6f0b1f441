// A dialog of the class layer that hosts the vector-map control as the map
// window does, and the ways to its map host page and MapX map.
#pragma once

#include "platform/ui/control_host.h"
#include "platform/ui/dialog.h"
#include "quillon_test_resources.h"

namespace quillon_test {

class MapDialog : public ui::Dialog
{
  public:
    MapDialog() : Dialog(IDD_MAP_WINDOW) {}
    ui::ControlHost map;

  private:
    BOOL OnInitDialog() override
    {
        map.Bind(Handle(), IDC_VECTOR_MAP);
        return TRUE;
    }
};

// The map host page: the control window's dialog child.
inline HWND PageOf(HWND control)
{
    return FindWindowExW(control, nullptr, L"#32770", nullptr);
}

struct PopUpSearch
{
    HWND owner;
    HWND found;
};

inline BOOL CALLBACK FindPopUp(HWND window, LPARAM lp)
{
    auto* search = reinterpret_cast<PopUpSearch*>(lp);
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (GetWindow(window, GW_OWNER) == search->owner && lstrcmpW(name, L"#32770") == 0)
        search->found = window;
    return search->found == nullptr;
}

// The info pop-up: a dialog window owned by the page's top window; null
// when there is none.
inline HWND PopUpOf(HWND page)
{
    PopUpSearch search{GetAncestor(page, GA_ROOT), nullptr};
    EnumThreadWindows(GetCurrentThreadId(), &FindPopUp, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

} // namespace quillon_test
