/*
 * Sizes the splash window to 320 by 200 and loads the bitmap of the current language. The bitmap
 * is then painted stretched over the client area. Background erasing is skipped because the paint
 * covers every pixel.
 */
#include "app/core/flush_dlg.h"

#include "app/core/language.h"
#include "app/core/window_placement.h"

namespace kestrin {

namespace {
constexpr int kWidth = 320, kHeight = 200;
} // namespace

BOOL CFlushDlg::OnInitDialog()
{
    ui::Dialog::OnInitDialog();
    // The size is fixed before centring, so that CentreWindowOn works with the final size.
    // SWP_NOMOVE leaves the position to the centring.
    SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!m_bitmap.LoadBitmap(CurrentLanguage() == kLanguageEnglish ? IDB_SPLASH_ENGLISH : IDB_SPLASH_CHINESE))
        return FALSE;
    CentreWindowOn(Handle(), parent_);
    SetForegroundWindow(Handle());
    return TRUE;
}

void CFlushDlg::OnPaint()
{
    ui::PaintDc dc(Handle());
    if (!m_bitmap.Handle())
        return;
    const RECT client = GetClientRect();
    const SIZE size = m_bitmap.GetSize();
    ui::MemoryDc source(dc);
    ui::SelectScope select(source, m_bitmap.Handle());
    // The whole bitmap is scaled to the client area: a 640 by 400 picture is halved to 320 by 200.
    dc.StretchBlt(0, 0, client.right - client.left, client.bottom - client.top, source, 0, 0, size.cx, size.cy);
}

LRESULT CFlushDlg::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        return TRUE; // the picture covers it all
    default:
        return ui::Dialog::WindowProc(message, wp, lp);
    }
}

} // namespace kestrin
