// skin_list_fill [rows]: fills the skinned list and the plain system list
// view with the same rows (20,000 by default: a full disk's recordings) and
// scrolls each from top to bottom a page at a time, drawing every page;
// prints both times and their ratio. Run by hand under Wine or Windows.
#include "app/controls/skin_list_ctrl.h"
#include "platform/ui/window_class.h"

#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

class Host : public ui::Window
{
  public:
    bool Create()
    {
        return CreateEx(0,
                        ui::RegisterPlainClass(0, LoadCursor(nullptr, IDC_ARROW),
                                               static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))),
                        L"list bench", WS_POPUP | WS_VISIBLE, RECT{20, 20, 820, 620}, nullptr, 0);
    }
};

double Now()
{
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

void Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        ui::Window::DispatchWithPreTranslate(&msg);
}

struct Times
{
    double fill, scroll;
};

// The list is made by the caller (the plain one with the layer's ListCtrl).
Times Measure(ui::ListCtrl& list, int rows)
{
    list.InsertColumn(0, L"Name", LVCFMT_LEFT, 330);
    list.InsertColumn(1, L"Start", LVCFMT_LEFT, 150);
    list.InsertColumn(2, L"End", LVCFMT_LEFT, 150);
    list.InsertColumn(3, L"Size", LVCFMT_LEFT, 100);
    Pump();
    const double start = Now();
    for (int i = 0; i < rows; ++i) {
        wchar_t name[96];
        std::swprintf(name, 96, L"xxx_ch%d_2013.05.18.%02d.%02d.00_2013.05.18.%02d.%02d.00_M_FF.tqv",
                      i % 16 + 1, i / 60 % 24, i % 60, i / 60 % 24, (i + 1) % 60);
        const int row = list.InsertItem(i, name);
        list.SetItemText(row, 1, L"2013-05-18 08:00:00");
        list.SetItemText(row, 2, L"2013-05-18 08:15:00");
        list.SetItemText(row, 3, std::to_wstring(1000000 + i).c_str());
    }
    list.UpdateWindow();
    Pump();
    const double filled = Now();
    int last = -1;
    while (list.GetTopIndex() != last) {
        last = list.GetTopIndex();
        list.SendMessage(WM_VSCROLL, SB_PAGEDOWN);
        list.UpdateWindow();
        Pump();
    }
    return Times{filled - start, Now() - filled};
}

} // namespace

int main(int argc, char** argv)
{
    const int rows = argc > 1 ? std::atoi(argv[1]) : 20000;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    Host host;
    if (!host.Create())
        return 2;
    const RECT place{10, 10, 780, 580};
    const DWORD style = WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS;

    ui::ListCtrl plain;
    if (!plain.Create(style, place, host, 1))
        return 2;
    const Times system = Measure(plain, rows);
    plain.DestroyWindow();

    kestrin::CSkinListCtrl skinned;
    if (!skinned.Create(style, RECT{0, 0, 100, 100}, host, 2))
        return 2;
    skinned.MoveWithScrollBars(RECT{place.left, place.top, place.right + 15, place.bottom + 15});
    const Times skin = Measure(skinned, rows);

    std::printf("%d rows          fill s   scroll s\n", rows);
    std::printf("system list view  %7.3f  %7.3f\n", system.fill, system.scroll);
    std::printf("skinned list      %7.3f  %7.3f\n", skin.fill, skin.scroll);
    std::printf("ratio             %7.2f  %7.2f\n", skin.fill / system.fill, skin.scroll / system.scroll);
    return 0;
}
