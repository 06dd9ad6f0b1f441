/*
 * Builds the transfer window: the skinned frame, a centred Cancel button and a two-column list of
 * file and state. Cancel stops the mode's unfinished transfer through the stop callback, asks the
 * user about the abort and ends the run. m_bClosed is shared with worker threads: the first of
 * Cancel or a whole transfer's end sets it, and while it is set a parent's reopening does not show
 * the list again.
 */
#include "app/dialogs/download_dlg.h"

#include "app/core/info_box.h"
#include "app/core/info_dlg.h"
#include "app/core/settings.h"
#include "app/dialogs/transfer_list.h"

namespace kestrin {

namespace {

constexpr int kWidth = 600, kHeight = 400;
constexpr int kButtonWidth = 80, kButtonHeight = 24;
constexpr int kButtonAboveBottom = 34;
constexpr int kListAboveBottom = 44;
constexpr ListColumn kColumns[] = {{L"FileName", 70}, {L"State", 30}};

} // namespace

CDownLoadDlg::CDownLoadDlg(HWND parent) : CTransferListDlg(IDD, parent)
{
}

BOOL CDownLoadDlg::OnInitDialog()
{
    if (!SetUpFrame(kWidth, kHeight, L"DownLoadDLG", L"DownLoadTitle"))
        return FALSE;
    const RECT client = GetClientRect();
    // The button is centred: a 584-wide client gives left 252 and right 332, and its top sits 34
    // above the bottom.
    const RECT button{(client.right - kButtonWidth) / 2, client.bottom - kButtonAboveBottom,
                      (client.right + kButtonWidth) / 2, client.bottom - kButtonAboveBottom + kButtonHeight};
    if (!m_btnCancel.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, button, Handle(), IDCANCEL))
        return FALSE;
    m_btnCancel.SetSkin(250, 249, 251, 248, 5);
    m_btnCancel.SetFont(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    m_btnCancel.SetText(LoadText(L"Cancel"));
    const RECT list{m_border, m_captionHeight, client.right - m_border, client.bottom - kListAboveBottom};
    if (!CreateTransferList(m_list, Handle(), IDC_LIST, list, L"DownLoadDLG", kColumns, 2))
        return FALSE;
    ModifyStyle(0, WS_CLIPCHILDREN);
    return TRUE;
}

void CDownLoadDlg::OnTransferEnded()
{
    m_bClosed = 1;
    ShowWindow(SW_HIDE);
}

bool CDownLoadDlg::OnCommand(int id, int code, HWND control)
{
    if (id == IDCANCEL) {
        OnCancelTransfer();
        return true;
    }
    return CTransferListDlg::OnCommand(id, code, control);
}

// The stop waits for the worker and the box is modal: the main window may
// close in either, and a new run may begin under the box.
void CDownLoadDlg::OnCancelTransfer()
{
    // The run is taken before anything modal, so EndRun ends the run Cancel was pressed in, not
    // one begun under the box.
    const unsigned run = m_nRun;
    // exchange lets only the first close stop the transfer; a Cancel after it only ends the run.
    if (!m_bClosed.exchange(1)) {
        const wchar_t* key = nullptr;
        if (m_nMode == kModeDownload && !m_bDownloadFinished)
            key = L"DownloadAbort";
        else if (m_nMode == kModeCut && !m_bCutFinished)
            key = L"CutAbort";
        const MainWindowWatch watch;
        // Only an unfinished transfer of the current mode is stopped, and only when a stop
        // callback is set.
        const bool stopped = key && m_stopTransfer && m_stopTransfer();
        // If the main window closed while the worker was stopped, nothing of this dialog is
        // touched.
        if (watch.Closed())
            return;
        if (stopped && AskKeyInfoBox(Handle(), key) == BoxAnswer::kWindowClosed)
            return;
    }
    EndRun(run, IDCANCEL);
}

void CDownLoadDlg::SetProgress(int row, int column, int value)
{
    ui::WideString text;
    // Column 1 shows -1 as the failed text and any other value as a percent, such as 42 as "42%";
    // other columns get an empty text.
    if (column == 1 && value == -1)
        text = LoadText(L"Download Failed");
    else if (column == 1)
        text.Format(L"%d%%", value);
    m_list.SetItemText(row, column, text);
}

void CDownLoadDlg::OnShowWindow(BOOL show, UINT status)
{
    CTransferListDlg::OnShowWindow(show, status);
    // The list comes back with its parent only while it has not been closed.
    if (show && status == SW_PARENTOPENING && !m_bClosed)
        ShowWindow(SW_SHOWNORMAL);
}

} // namespace kestrin
