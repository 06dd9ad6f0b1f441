/*
 * Places the system month calendar in the middle half of the panel with one skinned arrow button
 * centred in each outer quarter, and paints everything else a solid colour. Sizing is handled by
 * the window procedure. The controls are attached once in OnInitDialog, and OnSize only moves them
 * after that. Clicks on either arrow are swallowed without any action.
 */
#include "app/dialogs/month_cal_dlg.h"

#include "platform/ui/gdi.h"

namespace kestrin {

CMonthCalDlg::CMonthCalDlg() : Dialog(IDD, nullptr)
{
}

BOOL CMonthCalDlg::OnInitDialog()
{
    Dialog::OnInitDialog();
    m_btnPrevious.SubclassDlgItem(IDC_PREVIOUS, Handle());
    m_btnNext.SubclassDlgItem(IDC_NEXT, Handle());
    m_monthCalendar.SubclassDlgItem(IDC_MONTH_CALENDAR, Handle());
    // WS_CLIPCHILDREN keeps the solid fill in OnPaint from painting over the calendar and the
    // buttons.
    ModifyStyle(0, WS_CLIPCHILDREN);
    m_btnPrevious.SetSkin(278, 277, 271, 276, 0);
    m_btnNext.SetSkin(274, 273, 275, 272, 0);
    return TRUE;
}

LRESULT CMonthCalDlg::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_ERASEBKGND:
        return TRUE;
    case WM_SIZE: {
        // The default handling runs before the controls are moved, and its result is what the
        // message returns.
        const LRESULT result = Default();
        OnSize(LOWORD(lp), HIWORD(lp));
        return result;
    }
    case WM_PAINT:
        OnPaint();
        return 0;
    default:
        return Dialog::WindowProc(message, wp, lp);
    }
}

bool CMonthCalDlg::OnCommand(int id, int code, HWND control)
{
    if (id == IDC_PREVIOUS || id == IDC_NEXT)
        return true; // the arrows have no action
    return Dialog::OnCommand(id, code, control);
}

// The method returns until all three controls are windows. For a width of 400, quarter is 100 and
// three_quarters is 300. The calendar then spans x 100 to 300, the previous button sits at x 35
// and the next button at x 335. Both buttons are 30 by 41 and centred vertically.
void CMonthCalDlg::OnSize(int width, int height)
{
    if (!m_btnPrevious.IsWindow() || !m_btnNext.IsWindow() || !m_monthCalendar.IsWindow())
        return;
    const int quarter = width / 4, three_quarters = width * 3 / 4;
    m_monthCalendar.MoveWindow(quarter, 0, three_quarters - quarter, height - 1);
    m_btnPrevious.MoveWindow((quarter - 30) / 2, (height - 41) / 2, 30, 41);
    m_btnNext.MoveWindow(three_quarters + (width - three_quarters - 30) / 2, (height - 41) / 2, 30, 41);
}

void CMonthCalDlg::OnPaint()
{
    ui::PaintDc dc(Handle());
    dc.FillSolidRect(GetClientRect(), RGB(152, 166, 192));
}

} // namespace kestrin
