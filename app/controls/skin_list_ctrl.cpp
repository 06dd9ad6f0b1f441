/*
 * Draws a skinned report list as owner-drawn rows. OnPaint fills the dark background inside the
 * clip and lets the default painting call DrawItem, which draws each cell's fill, grid lines,
 * check image and text. The list's own scroll bars are removed; two skin bars, made as siblings in
 * the parent, sit to the right of it and under it, and PositionScrollBars and UpdateThumbs keep
 * them in step after moves, scrolling input and paints. A check box is toggled only through
 * OnClick's image box: during a press, check-only changes the list makes itself are vetoed. Item
 * data other than 0 is a highlight colour set by HighlightRow.
 */
#include "app/controls/skin_list_ctrl.h"

#include "app/controls/list_geometry.h"
#include "app/controls/mem_dc.h"

#include <algorithm>
#include <cwchar>

namespace kestrin {

namespace {

constexpr COLORREF kListBackground = RGB(30, 40, 50);
constexpr COLORREF kRowBackground = RGB(250, 250, 250);
constexpr COLORREF kRowText = RGB(10, 10, 10);
constexpr COLORREF kLineDark = RGB(129, 135, 161);
constexpr COLORREF kLineLight = RGB(233, 241, 254);
constexpr int kTextCapacity = 260;
// This width places column 0's text when no state image size is found.
constexpr int kNoCheckImageWidth = 13;

void Line(ui::Dc& dc, int x0, int y0, int x1, int y1)
{
    dc.MoveTo(x0, y0);
    dc.LineTo(x1, y1);
}

// A cell (or the tail right of the last column): its fill and grid lines.
void DrawCellFrame(ui::Dc& dc, const RECT& r, COLORREF fill, bool selected)
{
    dc.FillSolidRect(r, fill);
    ui::Pen dark(PS_SOLID, 1, kLineDark), light(PS_SOLID, 1, kLineLight);
    ui::SelectScope pen(dc, light);
    // Unselected cells get a light top line and a dark bottom line; every cell gets a dark left
    // line with a light one just right of it.
    if (!selected) {
        Line(dc, r.left, r.top, r.right, r.top);
        dc.SelectObject(dark);
        Line(dc, r.left, r.bottom - 1, r.right, r.bottom - 1);
        dc.SelectObject(light);
    }
    Line(dc, r.left + 1, r.top, r.left + 1, r.bottom);
    dc.SelectObject(dark);
    Line(dc, r.left, r.top, r.left, r.bottom);
}

// Flat scroll bars on the list, both disabled. The 32-bit import library
// lacks these two calls, so they are found in the loaded comctl32.dll.
void DisableFlatScrollBars(HWND list)
{
    using Initialize = BOOL(WINAPI*)(HWND);
    using Enable = BOOL(WINAPI*)(HWND, int, UINT);
    HMODULE comctl = GetModuleHandleW(L"comctl32.dll");
    if (!comctl)
        return;
    // Through void (*)(), the cast that states a known signature.
    const auto initialize = reinterpret_cast<Initialize>(
        reinterpret_cast<void (*)()>(GetProcAddress(comctl, "InitializeFlatSB")));
    const auto enable = reinterpret_cast<Enable>(
        reinterpret_cast<void (*)()>(GetProcAddress(comctl, "FlatSB_EnableScrollBar")));
    if (initialize)
        initialize(list);
    if (enable)
        enable(list, SB_BOTH, ESB_DISABLE_BOTH);
}

bool IsChecked(UINT state)
{
    // In list-view check boxes, state image 2 is the checked box and 1 the unchecked one.
    return (state & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
}

} // namespace

void CSkinListCtrl::PreSubclassWindow()
{
    ModifyStyle(0, LVS_OWNERDRAWFIXED);
    // A list being created has no header yet: set up after its WM_CREATE.
    if (GetHeaderCtrl())
        SetUp();
    else
        m_bSetUpPending = true;
}

void CSkinListCtrl::SetUp()
{
    m_bSetUpPending = false;
    // The header is subclassed and its height set to the row height.
    if (m_HeaderCtrl.SubclassWindow(GetHeaderCtrl()))
        m_HeaderCtrl.SetWindowPos(nullptr, 0, 0, m_HeaderCtrl.GetClientRect().right, m_nRowHeight,
                                  SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    DisableFlatScrollBars(Handle());
    const DWORD bar_style = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_NOTIFY;
    // The bars are children of the list's parent, so they sit outside the list's client area.
    m_VScrollBar.Create(L"", bar_style, RECT{}, GetParent());
    m_HScrollBar.Create(L"", bar_style, RECT{}, GetParent());
    // Each back pointer is set before PositionScrollBars, which updates the thumbs.
    m_VScrollBar.m_pList = this;
    m_VScrollBar.SetWidth(m_nVScrollWidth);
    m_HScrollBar.m_pList = this;
    m_HScrollBar.SetHeight(m_nHScrollHeight);
    PositionScrollBars();
}

bool CSkinListCtrl::MeasureItem(MEASUREITEMSTRUCT* item)
{
    // Every row gets m_nRowHeight.
    item->itemHeight = static_cast<UINT>(m_nRowHeight);
    return true;
}

void CSkinListCtrl::UpdateThumbs()
{
    m_VScrollBar.UpdateThumb();
    m_HScrollBar.UpdateThumb();
}

int CSkinListCtrl::PositionScrollBars()
{
    if (!IsWindow())
        return 0;
    RECT r = GetWindowRect();
    // The window rectangle is mapped into the parent's client coordinates, which the bars use.
    MapWindowPoints(nullptr, GetParent(), reinterpret_cast<POINT*>(&r), 2);
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    // For a list at (10,10)-(210,110) with both bar sizes 17, the vertical bar goes to x 210, y
    // 10, 17 by 117, and the horizontal one to x 10, y 110, 200 by 17.
    m_VScrollBar.SetWindowPos(nullptr, r.right, r.top, m_nVScrollWidth, r.bottom + m_nHScrollHeight - r.top,
                              flags);
    m_HScrollBar.SetWindowPos(nullptr, r.left, r.bottom, r.right - r.left, m_nHScrollHeight, flags);
    UpdateThumbs();
    return 0;
}

void CSkinListCtrl::MoveWithScrollBars(const RECT& rect)
{
    // rect is the whole area for the list and its bars; the list gets what is left after the bar
    // sizes.
    MoveWindow(rect.left, rect.top, rect.right - rect.left - m_nVScrollWidth,
               rect.bottom - rect.top - m_nHScrollHeight, true);
    RECT header = m_HeaderCtrl.GetWindowRect();
    MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&header), 2);
    const int list_width = GetClientRect().right;
    // With the header scrolled to left -50 and a client width 300, right is max(250, 300) = 300,
    // so the header is 350 wide and still reaches the client's right edge.
    const int right = std::max(static_cast<int>(header.left) + list_width, list_width);
    m_HeaderCtrl.MoveWindow(header.left, header.top, right - header.left, header.bottom - header.top);
    PositionScrollBars();
}

BOOL CSkinListCtrl::HighlightRow(const wchar_t* text, int column, bool on, COLORREF colour)
{
    const int count = GetItemCount();
    int row = 0;
    // The search finds the first row whose text in column equals text exactly; with no match,
    // nothing changes and TRUE is returned.
    while (row < count && std::wcscmp(GetItemText(row, column).c_str(), text) != 0)
        ++row;
    if (row == count)
        return TRUE;
    if (on) {
        // The old data is kept under the colour for switching off; when no entry is saved, the
        // data becomes 0, the plain background.
        m_mapSavedData[colour] = static_cast<DWORD>(GetItemData(row));
        SetItemData(row, static_cast<LPARAM>(colour));
        // FALSE asks for the whole row to be visible.
        SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
    } else {
        const auto saved = m_mapSavedData.find(colour);
        SetItemData(row, saved == m_mapSavedData.end() ? 0 : static_cast<LPARAM>(saved->second));
    }
    RECT band{};
    GetItemRect(row, LVIR_BOUNDS, &band);
    // The band covers the whole width, so the tail right of the last column is drawn again too.
    band.left = 0;
    band.right = GetClientRect().right;
    InvalidateRect(&band, true);
    return TRUE;
}

LRESULT CSkinListCtrl::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_CREATE: {
        const LRESULT result = Default();
        // The deferred setup runs once the header exists.
        if (result != -1 && m_bSetUpPending)
            SetUp();
        return result;
    }
    case WM_NCCALCSIZE:
        UpdateWindow();
        // The list shows its position through the bars beside it only; its
        // own bars would come back whenever it sets its scroll range.
        ModifyStyle(WS_HSCROLL | WS_VSCROLL, 0);
        return Default();
    case WM_MOUSEWHEEL:
    case WM_KEYDOWN:
    case WM_KEYUP:
        // Wheel and keys can scroll the list, so the thumbs are brought up to date.
        UpdateThumbs();
        return Default();
    case WM_ERASEBKGND:
        UpdateThumbs();
        // FALSE; OnPaint fills the background itself.
        return FALSE;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // The flag lets the notify handler tell changes made during this press.
        m_bInPress = true;
        const LRESULT result = Default();
        m_bInPress = false;
        return result;
    }
    default:
        return ListCtrl::WindowProc(message, wp, lp);
    }
}

void CSkinListCtrl::OnPaint()
{
    ui::PaintDc paint(Handle());
    const RECT client = GetClientRect();
    CMemDC dc(paint, client);
    // Only the rows that need it: the list draws the rows that meet the
    // context's clip box, and a row that changes (the one playing) must not
    // cost a paint of every row.
    const RECT& update = paint.Paint().rcPaint;
    IntersectClipRect(dc, update.left, update.top, update.right, update.bottom);
    if (HWND header = GetDlgItem(0)) {
        RECT r{};
        ::GetWindowRect(header, &r);
        MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&r), 2);
        // The header's area is taken out of the paint clip, so the list's painting leaves it
        // alone.
        ExcludeClipRect(paint, r.left, r.top, r.right, r.bottom);
    }
    RECT clip{};
    GetClipBox(dc, &clip);
    // Rows are drawn over this fill, so the dark background shows only where no row is.
    dc.FillSolidRect(clip, kListBackground);
    SendMessage(LVM_SETTEXTBKCOLOR, 0, kRowBackground);
    UpdateThumbs();
    // The memory context goes in as wParam, so the default painting draws into it and calls
    // DrawItem for each row.
    DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(dc.Handle()), 0);
}

UINT CSkinListCtrl::FormatOf(int column) const
{
    const auto found = m_mapColumnFormat.find(column);
    // A column with no entry uses m_nDefaultFormat.
    return found == m_mapColumnFormat.end() ? m_nDefaultFormat : found->second;
}

bool CSkinListCtrl::ColourOf(int column, COLORREF* colour) const
{
    const auto found = m_mapColumnColor.find(column);
    if (found == m_mapColumnColor.end())
        return false;
    *colour = found->second;
    return true;
}

bool CSkinListCtrl::DrawItem(DRAWITEMSTRUCT* item)
{
    ui::Dc dc(item->hDC);
    const int row = static_cast<int>(item->itemID);
    const LPARAM data = GetItemData(row);
    const RECT client = GetClientRect();
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    const bool checkboxes = (GetExtendedStyle() & LVS_EX_CHECKBOXES) != 0;
    ui::SelectScope font(dc, GetStockObject(DEFAULT_GUI_FONT));
    dc.SetBkMode(TRANSPARENT);

    int width = 0;
    // The loop stops when GetColumnWidth fails past the last column.
    for (int column = 0; GetColumnWidth(column, &width); ++column) {
        RECT label{};
        if (!GetSubItemRect(row, column, LVIR_LABEL, &label))
            continue;
        const ui::WideString text = GetItemText(row, column);
        RECT cell = label;
        if (column == 0)
            cell.left = label.right - width;
        int next_width = 0;
        const bool last = !GetColumnWidth(column + 1, &next_width);
        const RECT tail{cell.right + 1, cell.top, client.right, cell.bottom};

        // Selection colours come first, then the row's item data as a highlight colour if it is
        // not 0, then kRowBackground.
        COLORREF fill = selected ? m_crSelBack : (data != 0 ? static_cast<COLORREF>(data) : kRowBackground);
        COLORREF text_colour = selected ? m_crSelText : kRowText;
        // A column colour overrides the text colour, selected or not.
        ColourOf(column, &text_colour);
        DrawCellFrame(dc, cell, fill, selected);
        if (last)
            DrawCellFrame(dc, tail, fill, selected);

        int image_width = kNoCheckImageWidth;
        if (checkboxes && column == 0) {
            HIMAGELIST images = GetImageList(LVSIL_STATE);
            int image_height = 0;
            if (images && ImageList_GetIconSize(images, &image_width, &image_height)) {
                const ListBox box =
                    CheckImageBox(cell.left, label.top, label.bottom, image_width, image_height);
                // Image 1 is drawn for a checked row and 0 otherwise.
                ImageList_Draw(images, IsChecked(GetItemState(row, LVIS_STATEIMAGEMASK)) ? 1 : 0, dc,
                               box.left, box.top, ILD_NORMAL);
            } else {
                image_width = kNoCheckImageWidth;
            }
        }

        RECT text_box{label.left + 5, label.top, label.right - 5, label.bottom};
        if (column == 0)
            text_box.left = cell.left + image_width + 16;
        dc.SetTextColor(text_colour);
        dc.DrawText(text.c_str(), text.GetLength(), &text_box, FormatOf(column));
    }
    return true;
}

bool CSkinListCtrl::OnReflectedNotify(NMHDR* header, LRESULT* result)
{
    switch (header->code) {
    case NM_CLICK:
        OnClick(reinterpret_cast<NMITEMACTIVATE*>(header)->ptAction);
        return false;
    case LVN_ITEMCHANGING: {
        const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
        // The change counts as check-only when the state changed and no bit besides the state
        // image bits differs.
        const bool check_only = (change->uChanged & LVIF_STATE) &&
                                ((change->uNewState ^ change->uOldState) & ~LVIS_STATEIMAGEMASK) == 0;
        if (m_bInPress && !m_bOwnCheckChange && check_only) {
            *result = TRUE;
            return true;
        }
        return false;
    }
    case LVN_ITEMCHANGED:
        *result = 0;
        return true;
    case NM_HOVER:
        *result = 0;
        return false;
    default:
        return false;
    }
}

void CSkinListCtrl::OnClick(POINT point)
{
    LVHITTESTINFO hit{};
    hit.pt = point;
    SendMessage(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    // Only hits on an item's icon, label or state icon count, and only when check boxes are on.
    if (!(hit.flags & (LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON)) || hit.iItem < 0 ||
        !(GetExtendedStyle() & LVS_EX_CHECKBOXES))
        return;
    RECT label{};
    int width = 0;
    if (!GetSubItemRect(hit.iItem, 0, LVIR_LABEL, &label) || !GetColumnWidth(0, &width))
        return;
    int image_width = 0, image_height = 0;
    HIMAGELIST images = GetImageList(LVSIL_STATE);
    if (images)
        ImageList_GetIconSize(images, &image_width, &image_height);
    const ListBox box =
        CheckImageBox(label.right - width, label.top, label.bottom, image_width, image_height);
    if (box.Contains(point.x, point.y)) {
        m_bOwnCheckChange = true;
        // m_bOwnCheckChange lets this change pass the veto.
        SetCheck(hit.iItem, !GetCheck(hit.iItem));
        m_bOwnCheckChange = false;
    }
    // This runs after any item click, so the header's image follows the rows.
    UpdateCheckAll();
}

// An empty list counts as all checked.
void CSkinListCtrl::UpdateCheckAll()
{
    bool all_checked = true;
    for (int row = 0, count = GetItemCount(); row < count && all_checked; ++row)
        all_checked = GetItemState(row, LVIS_STATEIMAGEMASK) != INDEXTOSTATEIMAGEMASK(1);
    m_HeaderCtrl.SetItemImage(0, all_checked ? 1 : 0);
}

} // namespace kestrin
