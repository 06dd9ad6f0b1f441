// Skinned lists: an empty one under its header, and one of 100 rows with
// check boxes, a selected and a highlighted row and a 300-character cell,
// with its bitmap scroll bars; then a list of three rows (no thumb), and
// the full list's thumb dragged past the end.
#include "app/controls/skin_list_ctrl.h"
#include "scenes.h"

#include <string>

namespace screens {
namespace {

constexpr COLORREF kDark = RGB(30, 40, 50), kRow = RGB(250, 250, 250), kSelected = RGB(50, 105, 195);
constexpr COLORREF kHeaderItem = RGB(0xEC, 0xF2, 0xFA), kUpArrow = RGB(0xC8, 0xD2, 0xE0),
                   kThumb = RGB(0xA0, 0xB4, 0xD2), kChannel = RGB(0xE6, 0xEB, 0xF2), kChecked = RGB(0x2C, 0x6E, 0xBE);

bool MakeList(kestrin::CSkinListCtrl& list, HWND panel, const RECT& place, HIMAGELIST checks)
{
    if (!list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, RECT{0, 0, 50, 50}, panel, 0x500))
        return false;
    list.SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    list.SendMessage(LVM_SETIMAGELIST, LVSIL_STATE, reinterpret_cast<LPARAM>(checks));
    list.InsertColumn(0, L"Name", LVCFMT_LEFT, 130);
    list.InsertColumn(1, L"Start", LVCFMT_LEFT, 120);
    list.InsertColumn(2, L"Size", LVCFMT_LEFT, 70);
    list.m_HeaderCtrl.EnableCheckAll();
    list.MoveWithScrollBars(place);
    return true;
}

void Fill(kestrin::CSkinListCtrl& list, int rows)
{
    for (int i = 0; i < rows; ++i) {
        const std::wstring name = L"Recording " + std::to_wstring(i);
        list.InsertItem(i, name.c_str());
        list.SetItemText(i, 1, L"08:00:00 - 08:15:00");
        list.SetItemText(i, 2, L"12 MB");
    }
}

} // namespace

int ListScene(Phases& phases)
{
    ScenePanel panel;
    if (!panel.Create(L"lists", RECT{60, 60, 1060, 560}))
        return 2;
    HIMAGELIST checks = ImageList_Create(13, 13, ILC_COLOR24, 2, 0);
    HBITMAP strip = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(269));
    ImageList_Add(checks, strip, nullptr);
    DeleteObject(strip);

    kestrin::CSkinListCtrl empty, full, few;
    // 415 x 255 places: lists of 400 x 240 with their bars.
    if (!MakeList(empty, panel, RECT{10, 10, 425, 265}, checks) ||
        !MakeList(full, panel, RECT{450, 10, 865, 265}, checks) ||
        !MakeList(few, panel, RECT{10, 280, 425, 400}, checks))
        return 2;
    Fill(full, 100);
    full.SetItemText(1, 1, std::wstring(300, L'W').c_str());
    full.SetCheck(0, true);
    full.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    full.SetItemData(3, static_cast<LPARAM>(RGB(255, 220, 200)));
    full.SetColumnTextColor(2, RGB(200, 0, 0));
    Fill(few, 3);
    UpdateWindow(panel);

    phases.Colour("empty-dark", ScreenPoint(empty, 200, 120), kDark);
    phases.Colour("empty-header-past-columns", ScreenPoint(empty, 380, 5), kHeaderItem);
    phases.Colour("empty-header-start", ScreenPoint(empty, 50, 5), kHeaderItem);
    // Rows 23 high under a 23-high header: row r spans 23 (r + 1) .. 23 (r + 2).
    phases.Colour("row", ScreenPoint(full, 300, 23 + 10), kRow);
    phases.Colour("checked-box", ScreenPoint(full, 8 + 6, 23 + 11), kChecked);
    phases.Colour("selected-row", ScreenPoint(full, 300, 69 + 10), kSelected);
    phases.Colour("highlighted-row", ScreenPoint(full, 300, 92 + 10), RGB(255, 220, 200));
    phases.Colour("row-grid-bottom", ScreenPoint(full, 300, 46 - 1), RGB(129, 135, 161));
    phases.Colour("tail-like-row", ScreenPoint(full, 390, 23 + 10), kRow);
    phases.Colour("no-native-bar", ScreenPoint(full, 397, 23 + 10), kRow);
    phases.Colour("up-arrow", ScreenPoint(full.m_VScrollBar, 2, 3), kUpArrow);
    phases.Colour("thumb-at-top", ScreenPoint(full.m_VScrollBar, 7, 20), kThumb);
    phases.Colour("few-no-thumb", ScreenPoint(few.m_VScrollBar, 7, 45), kChannel);
    if (!phases.Shoot())
        return 1;

    HWND bar = full.m_VScrollBar;
    SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(7, 25));
    SendMessageW(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(7, 900));
    SendMessageW(bar, WM_LBUTTONUP, 0, MAKELPARAM(7, 900));
    const int height = full.m_VScrollBar.GetClientRect().bottom;
    // The thumb's last place: just above the down arrow and the bottom end.
    phases.Colour("thumb-at-end", ScreenPoint(bar, 7, height - 15 - 16 - 20), kThumb);
    phases.Colour("down-arrow-kept", ScreenPoint(bar, 2, height - 15 - 14), kUpArrow);
    phases.Colour("channel-above", ScreenPoint(bar, 7, 30), kChannel);
    const bool shot = phases.Shoot();
    ImageList_Destroy(checks);
    return shot ? 0 : 1;
}

} // namespace screens
