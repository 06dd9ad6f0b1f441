/*
 * Shows the device log in a modal list: the frame, a centred OK button, and a five-column list
 * filled once at init with one row per log item through MakeLogRow. ShowDeviceLog reads the log
 * from the library under the wait cursor and either opens this dialog over the list it got or
 * shows the "NO Log" box.
 */
#include "app/dialogs/log_info_dlg.h"

#include "app/core/info_box.h"
#include "app/core/info_dlg.h"
#include "app/core/settings.h"
#include "app/dialogs/device_log/log_rows.h"

namespace kestrin {

namespace {

constexpr int kWidth = 800, kHeight = 500;
constexpr int kButtonWidth = 80, kButtonHeight = 24;
constexpr int kBottomBand = 44; // the OK button's band under the list
constexpr int kMargin = 20;
constexpr ListColumn kColumns[kLogColumns] = {
    {L"Time", 20}, {L"Type", 20}, {L"Event", 20}, {L"User", 20}, {L"Detail", 20}};

} // namespace

CLogInfoDlg::CLogInfoDlg(HWND parent, const LogList& log) : CTransferListDlg(IDD, parent), m_log(log)
{
}

BOOL CLogInfoDlg::OnInitDialog()
{
    if (!SetUpFrame(kWidth, kHeight, L"LogInfoDLG", L"LogInfoTitle"))
        return FALSE;
    if (!CreateOkButton())
        return FALSE;
    const RECT client = GetClientRect();
    // The list keeps a 20-pixel margin inside the caption, the sides and the OK button's band.
    const RECT list{kMargin, m_captionHeight + kMargin, client.right - kMargin,
                    client.bottom - kBottomBand - kMargin};
    if (!CreateTransferList(m_list, Handle(), IDC_LIST, list, L"LogInfoDLG", kColumns, kLogColumns))
        return FALSE;
    FillRows();
    ModifyStyle(0, WS_CLIPCHILDREN);
    return TRUE;
}

bool CLogInfoDlg::CreateOkButton()
{
    const RECT client = GetClientRect();
    const int left = (client.right - kButtonWidth) / 2;
    const int top = client.bottom - kBottomBand;
    if (!m_btnOK.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW,
                        RECT{left, top, left + kButtonWidth, top + kButtonHeight}, Handle(), IDOK))
        return false;
    m_btnOK.SetSkin(250, 249, 251, 248, 5);
    m_btnOK.SetFont(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    m_btnOK.SetText(LoadText(L"OK"));
    return true;
}

void CLogInfoDlg::FillRows()
{
    m_list.SendMessage(WM_SETREDRAW, FALSE);
    int row = 0;
    // The log holds pointers to items; rows follow the list's order.
    for (const LogListData* item : m_log) {
        const LogRow cells = MakeLogRow(*item);
        // The time text goes in with the row, and the other four cells are set on the new row.
        m_list.InsertItem(row, cells.cells[0]);
        for (int column = 1; column < kLogColumns; ++column)
            m_list.SetItemText(row, column, cells.cells[column]);
        ++row;
    }
    m_list.SendMessage(WM_SETREDRAW, TRUE);
}

void CLogInfoDlg::SetProgress(int row, int column, int value)
{
    SetCheckCell(m_list, L"LogInfoDLG", row, column, value);
}

void ShowDeviceLog(HWND owner, LogList** list)
{
    const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
    DC_Destory(2);
    *list = nullptr;
    // The dialog opens only when the read succeeded and gave at least one item.
    if (DC_LogInfo(list) && *list && !(*list)->empty()) {
        CLogInfoDlg dialog(owner, **list);
        // The arrow comes back before the modal loop, since the wait cursor would otherwise stay
        // while the dialog runs.
        SetCursor(arrow);
        dialog.DoModal();
        return;
    }
    ShowKeyInfoBox(owner, L"NO Log");
    SetCursor(arrow);
}

} // namespace kestrin
