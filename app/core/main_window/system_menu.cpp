// The main window's system menu: texts of the language, an about entry, and
// every item drawn by the window itself.
#include "app/core/language.h"
#include "app/core/main_window/kestrin_dlg.h"
#include "app/core/main_window/menu_text.h"
#include "app/core/settings.h"
#include "platform/ui/gdi.h"

namespace kestrin {

namespace {

// Command id of the appended about entry; OnSysCommand compares it after masking off the low four
// bits, as system commands require.
constexpr UINT IDM_ABOUTBOX = 0x10;
// Control id that OnSysCommand posts to the title bar as a BN_CLICKED command.
constexpr int IDC_TITLE_UPDATE = 1116;
constexpr COLORREF kItemColour = RGB(30, 40, 50);
constexpr COLORREF kSelectedColour = RGB(50, 104, 195);
constexpr COLORREF kItemLineColour = RGB(23, 32, 41);
constexpr COLORREF kSeparatorLightColour = RGB(141, 155, 180);

void Line(HDC dc, COLORREF colour, int x1, int y1, int x2, int y2)
{
    ui::Pen pen(PS_SOLID, 1, colour);
    ui::SelectScope select(dc, pen.Handle());
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

ui::WideString MenuString(HMENU menu, UINT id)
{
    wchar_t text[256] = {};
    GetMenuStringW(menu, id, text, 256, MF_BYCOMMAND);
    return text;
}

} // namespace

// Removes the size entry and retitles the five standard commands from the language file. When the
// language gives the about entry text, a separator and that entry are appended. Then every item is
// made owner-drawn, so that OnMeasureItem and OnDrawItem paint the menu.
void CKestrinDlg::SetUpSystemMenu()
{
    HMENU menu = GetSystemMenu(Handle(), FALSE);
    if (!menu)
        return;
    DeleteMenu(menu, SC_SIZE, MF_BYCOMMAND);
    const struct
    {
        UINT command;
        const wchar_t* key;
    } items[] = {{SC_RESTORE, L"Restore"},
                 {SC_MOVE, L"Move"},
                 {SC_MINIMIZE, L"Minimize"},
                 {SC_MAXIMIZE, L"Maximize"},
                 {SC_CLOSE, L"Close"}};
    for (const auto& item : items) {
        ui::WideString text = GetLangString(L"KestrinDLG", item.key, L"");
        if (item.command == SC_CLOSE)
            text = ExpandTabEscapes(text);
        ModifyMenuW(menu, item.command, MF_BYCOMMAND | MF_STRING, item.command, text);
    }
    const ui::WideString about = GetLangString(L"KestrinDLG", L"About", L"");
    if (!about.IsEmpty()) {
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING, IDM_ABOUTBOX, about);
    }
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        const UINT id = GetMenuItemID(menu, i);
        // Rewrites each item by position, keeping its id; the appended separator carries id 0,
        // which is how the measure and draw handlers tell it apart.
        ModifyMenuW(menu, static_cast<UINT>(i), MF_BYPOSITION | MF_OWNERDRAW, id, nullptr);
    }
}

void CKestrinDlg::OnSysCommand(UINT id, LPARAM)
{
    if ((id & 0xFFF0) == IDM_ABOUTBOX) {
        m_titleBar.PostMessage(WM_COMMAND, MAKEWPARAM(IDC_TITLE_UPDATE, BN_CLICKED), 0);
        return;
    }
    Default();
}

bool CKestrinDlg::OnMeasureItem(MEASUREITEMSTRUCT* item)
{
    if (item->CtlType != ODT_MENU)
        return false;
    // Id 0 gets a 3-pixel strip, room for the three lines OnDrawItem draws there; other items take
    // the system's menu height.
    item->itemHeight = item->itemID == 0 ? 3 : static_cast<UINT>(GetSystemMetrics(SM_CYMENU));
    // Items are 200 pixels wide for Chinese and 280 for any other language.
    item->itemWidth = CurrentLanguage() != kLanguageChinese ? 280 : 200;
    return true;
}

bool CKestrinDlg::OnDrawItem(const DRAWITEMSTRUCT* item)
{
    if (item->CtlType != ODT_MENU)
        return false;
    HDC dc = item->hDC;
    const RECT r = item->rcItem;
    // For menu items hwndItem carries the menu handle, used below to read the item's text.
    HMENU menu = reinterpret_cast<HMENU>(item->hwndItem);
    // Id 0 is filled and drawn as a dark, a light and a dark line.
    if (item->itemID == 0) {
        ui::Dc(dc).FillSolidRect(r, kItemColour);
        Line(dc, kItemLineColour, r.left, r.top, r.right, r.top);
        Line(dc, kSeparatorLightColour, r.left, r.top + 1, r.right, r.top + 1);
        Line(dc, kItemLineColour, r.left, r.bottom - 1, r.right, r.bottom - 1);
        return true;
    }
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    const bool disabled = (item->itemState & (ODS_DISABLED | ODS_GRAYED)) != 0;
    if (selected) {
        ui::Pen pen(PS_SOLID, 1, kItemColour);
        ui::SelectScope select(dc, pen.Handle());
        const RECT inner = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        ui::Dc(dc).FillSolidRect(inner, kSelectedColour);
    } else {
        ui::Dc(dc).FillSolidRect(r, kItemColour);
    }
    // Every item gets black side borders; the first also gets a black top, and the others a dark
    // line between items.
    const bool first = GetMenuItemID(menu, 0) == item->itemID;
    Line(dc, RGB(0, 0, 0), r.left, r.top, r.left, r.bottom);
    Line(dc, RGB(0, 0, 0), r.right - 1, r.top, r.right - 1, r.bottom);
    Line(dc, first ? RGB(0, 0, 0) : kItemLineColour, r.left, r.top, r.right, r.top);

    const MenuItemText text = SplitMenuItemText(MenuString(menu, item->itemID));
    // The label is left-aligned after a 16-pixel margin; the accelerator is right-aligned into the
    // same rectangle.
    RECT place = {r.left + 16, r.top - 1, r.right - 5, r.bottom - 1};
    SetBkMode(dc, TRANSPARENT);
    COLORREF colour = GetSysColor(COLOR_HIGHLIGHTTEXT);
    // Disabled text is gray, or the item colour when selected, so that it vanishes on the
    // highlight.
    if (disabled)
        colour = selected ? kItemColour : GetSysColor(COLOR_GRAYTEXT);
    SetTextColor(dc, colour);
    DrawTextW(dc, text.label, -1, &place, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    DrawTextW(dc, text.accelerator, -1, &place, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    return true;
}

} // namespace kestrin
