/*
 * Lays out a fixed 350 by 150 progress dialog centred on its parent. It has a centred Cancel
 * button near the bottom, a skinned progress bar 30 pixels above it, and word-wrapped text between
 * the caption and the button. ShowForDownload sets the range, text and title before showing the
 * dialog. WM_PROGRESS_SETPOS then moves the bar, and Cancel tells the owner before the dialog
 * closes.
 */
#include "app/dialogs/progress_dlg.h"

#include "app/core/app_messages.h"
#include "app/core/settings.h"
#include "app/core/window_placement.h"

namespace kestrin {

namespace {

constexpr int kWidth = 350, kHeight = 150;
constexpr int kButtonWidth = 80, kButtonHeight = 24;
constexpr int kBarInset = 30, kBarHeight = 18, kBarAboveButton = 30;
constexpr int kTextInset = 20;
constexpr UINT kTextFormat = DT_WORDBREAK | DT_VCENTER;

} // namespace

BOOL CProgressDlg::OnInitDialog()
{
    CCommonDlg::OnInitDialog();
    SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CentreWindowOn(Handle(), parent_);

    const RECT client = GetClientRect();
    // The bar leaves 30 pixels on each side, so for a client width of 334 it is 274 wide and
    // starts at x 30.
    const int bar_width = client.right - 2 * kBarInset;
    if (!m_btnCancel.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW,
                            RECT{0, 0, kButtonWidth, kButtonHeight}, Handle(), IDCANCEL) ||
        !m_progress.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, bar_width, kBarHeight}, Handle(), IDC_PROGRESS))
        return FALSE;
    m_btnCancel.SetSkin(250, 249, 251, 248, 5);
    // The button's top sits m_margin plus its own height above the client bottom. The bar's top is
    // measured from that same line.
    const int button_top = client.bottom - m_margin - kButtonHeight;
    m_btnCancel.MoveWindow((client.right - kButtonWidth) / 2, button_top, kButtonWidth, kButtonHeight);
    m_btnCancel.SetText(LoadText(L"Cancel"));

    m_progress.LoadSkin();
    m_progress.SendMessage(PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    m_progress.SetPos(0);
    m_progress.MoveWindow((client.right - bar_width) / 2, button_top - kBarAboveButton, bar_width,
                          kBarHeight);
    // Removing the extended style only takes effect on screen once SWP_FRAMECHANGED makes the
    // frame recalculate.
    m_progress.ModifyStyleEx(WS_EX_STATICEDGE, 0);
    m_progress.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);

    ModifyStyle(WS_CLIPCHILDREN, 0);
    return TRUE;
}

void CProgressDlg::ShowForDownload(int total, const wchar_t* text, const wchar_t* title)
{
    // The range is 0 to total, which replaces the 0 to 100 range set in OnInitDialog.
    m_progress.SetRange(0, total);
    m_progress.SetPos(0);
    m_strText = text;
    SetWindowText(title);
    ShowWindow(SW_SHOW);
    Invalidate();
}

RECT CProgressDlg::TextArea() const
{
    // The text area runs from the caption height down to the Cancel button's top. The button's
    // screen rectangle is mapped into client coordinates for this. The area is then inset by 20
    // horizontally and by m_margin vertically.
    RECT area = GetClientRect();
    area.top = m_captionHeight;
    RECT button = m_btnCancel.GetWindowRect();
    MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&button), 2);
    area.bottom = button.top;
    InflateRect(&area, -kTextInset, -m_margin);
    return area;
}

void CProgressDlg::OnPaint()
{
    ui::PaintDc dc(Handle());
    RECT area = TextArea();
    ui::SelectScope font(dc, m_font);
    // The first DrawText call only measures: DT_CALCRECT shrinks the area to fit the wrapped text.
    // The second call draws into that area with a transparent background.
    dc.DrawText(m_strText, m_strText.GetLength(), &area, DT_CALCRECT | kTextFormat);
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(m_strText, m_strText.GetLength(), &area, kTextFormat);
}

bool CProgressDlg::OnCommand(int id, int code, HWND control)
{
    if (id != IDCANCEL || code != BN_CLICKED)
        return CCommonDlg::OnCommand(id, code, control);
    // The owner aborts the download before the dialog goes.
    SendMessageW(GetParent(), WM_UPDATE_CANCEL, 0, 0);
    OnCancel();
    return true;
}

LRESULT CProgressDlg::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_PROGRESS_SETPOS:
        // The new position arrives in wp.
        m_progress.SetPos(static_cast<int>(wp));
        return 0;
    default:
        return CCommonDlg::WindowProc(message, wp, lp);
    }
}

} // namespace kestrin
