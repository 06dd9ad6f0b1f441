/*
 * Draws a drop-down list combo box itself. Each paint goes through a CMemDC: fill, two frames, the
 * button image for the current state, then the selected item's text. The four button images are
 * cut from one strip when the window is subclassed, and mouse presses pick which one is shown.
 * List items are measured and drawn through the owner-draw calls, with the field at one fixed
 * height and the items at another.
 */
#include "app/controls/simple_combo.h"

#include "app/controls/bitmap_paint.h"
#include "app/controls/control_colours.h"
#include "app/controls/copy_bitmap_rect.h"
#include "app/controls/mem_dc.h"

#include <vector>

namespace kestrin {
namespace {

// The size of one button image in the strip, which is also the button rectangle's starting size.
constexpr int kCellWidth = 18, kCellHeight = 20;
constexpr int kFieldHeight = 14, kItemHeight = 16;

void DrawItemText(HDC dc, HFONT font, const ui::WideString& text, RECT rect, bool focused)
{
    ui::Dc target(dc);
    // Without a font set on the control, the stock system font is used.
    ui::SelectScope select(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    target.SetBkMode(TRANSPARENT);
    target.SetTextColor(focused ? kComboFocusText : kFieldText);
    target.DrawText(text.c_str(), text.GetLength(), &rect, DT_VCENTER | DT_SINGLELINE);
}

} // namespace

CSimpleCombo::CSimpleCombo()
    : m_brBack(kFieldBackground), m_brFocus(kComboFocus), m_brFrameOuter(kOuterFrame),
      m_brFrameInner(kInnerFrame), m_penSep(PS_SOLID, 1, Rgb(216, 226, 238))
{
}

bool CSimpleCombo::PreCreateWindow(CREATESTRUCTW& cs)
{
    // These styles make the box a list-only drop-down whose items are measured one by one and
    // whose strings the control keeps, so ItemText can read them back.
    cs.style |= CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS;
    return ComboBox::PreCreateWindow(cs);
}

void CSimpleCombo::PreSubclassWindow()
{
    // Cells 0..3 of strip 321 sit side by side at x = i*18. For example, cell 2 spans x 36..54.
    m_bmpStrip.LoadBitmap(321);
    for (int i = 0; i < 4; ++i)
        CopyBitmapRect(m_bmpButton[i], m_bmpStrip, i * kCellWidth, 0, (i + 1) * kCellWidth, kCellHeight);
}

bool CSimpleCombo::MeasureItem(MEASUREITEMSTRUCT* item)
{
    // The ID (UINT)-1 asks for the height of the selection field.
    item->itemHeight = item->itemID == static_cast<UINT>(-1) ? kFieldHeight : kItemHeight;
    return true;
}

ui::WideString CSimpleCombo::ItemText(int index) const
{
    // GetCurSel's -1 for no selection ends up here and draws no text.
    if (index < 0)
        return ui::WideString();
    const LRESULT length = SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index));
    if (length == CB_ERR)
        return ui::WideString();
    // One extra element is kept for the terminating null that CB_GETLBTEXT writes.
    std::vector<wchar_t> text(static_cast<std::size_t>(length) + 1);
    const LRESULT got =
        SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    return got == CB_ERR ? ui::WideString() : ui::WideString(text.data(), static_cast<int>(got));
}

LRESULT CSimpleCombo::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_ERASEBKGND:
        // The background is left alone because OnPaint fills the whole client area through the
        // memory DC.
        return FALSE;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_SIZE: {
        const LRESULT result = Default();
        // This keeps the button at the right edge and at the top. For example, width 120 moves
        // {0,0,18,20} by 102 to {102,0,120,20}.
        OffsetRect(&m_rcButton, LOWORD(lp) - m_rcButton.right, -m_rcButton.top);
        return result;
    }
    case WM_LBUTTONDOWN:
        // Image 2 shows the button pressed until the release sets image 0 and redraws.
        m_nButtonState = 2;
        return Default();
    case WM_LBUTTONUP:
        m_nButtonState = 0;
        Invalidate(true);
        return Default();
    default:
        return ComboBox::WindowProc(message, wp, lp);
    }
}

void CSimpleCombo::OnPaint()
{
    ui::PaintDc paint(Handle());
    RECT rect = GetClientRect();
    CMemDC dc(paint, rect);
    // A focused combo is filled with the focus colour 2 pixels in from its edge, instead of the
    // plain field background.
    const bool focused = GetFocus() == Handle();
    if (focused) {
        RECT inside = rect;
        InflateRect(&inside, -2, -2);
        dc.FillRect(inside, m_brFocus);
    } else {
        dc.FillRect(rect, m_brBack);
    }
    dc.FrameRect(rect, m_brFrameOuter);
    InflateRect(&rect, -1, -1);
    dc.FrameRect(rect, m_brFrameInner);
    BlitBitmap(dc, m_bmpButton[m_nButtonState], m_rcButton.left, m_rcButton.top,
               m_rcButton.right - m_rcButton.left, m_rcButton.bottom - m_rcButton.top);
    // The text runs from the inner frame to the button, 2 pixels in on each side.
    rect.right -= m_rcButton.right - m_rcButton.left;
    InflateRect(&rect, -2, -2);
    DrawItemText(dc, GetFont(), ItemText(GetCurSel()), rect, focused);
}

bool CSimpleCombo::DrawItem(DRAWITEMSTRUCT* item)
{
    ui::Dc dc(item->hDC);
    RECT r = item->rcItem;
    const bool focused = (item->itemState & ODS_FOCUS) != 0;
    const int index = static_cast<int>(item->itemID);
    // A rectangle whose top lies 1 to 4 pixels down, or an item ID of -1, is taken as the field
    // and shows the current selection. Any other rectangle is a list row.
    const bool field = (r.top >= 1 && r.top <= 4) || index == -1;
    dc.FillRect(r, focused ? m_brFocus : m_brBack);
    if (!field) {
        dc.FrameRect(r, m_brFrameInner);
        // Each row after the first gets a separator line along its top, 1 pixel in from either
        // side.
        if (index > 0) {
            ui::SelectScope pen(dc, m_penSep);
            dc.MoveTo(r.left + 1, r.top);
            dc.LineTo(r.right - 1, r.top);
        }
    }
    r.left += 2;
    DrawItemText(dc, GetFont(), ItemText(field ? GetCurSel() : index), r, focused);
    return true;
}

} // namespace kestrin
