/*
 * Shows a watermark check as a transfer list: OnInitDialog sets up the frame, an OK and a Cancel
 * button and a four-column list, and the check's progress reaches the list through SetProgress. OK
 * stays disabled until OnTransferEnded swaps the two buttons' states. A click on a row's Detail
 * cell opens a modal CDetailDlg with that file's failures, and m_bClosed records whether the user
 * dismissed the window, so OnShowWindow knows whether to reappear with its parent.
 */
#include "app/dialogs/water_mark_dlg.h"

#include "app/core/info_box.h"
#include "app/core/info_dlg.h"
#include "app/core/settings.h"
#include "app/core/transfers/water_mark_check.h"
#include "app/dialogs/detail_dlg.h"
#include "app/dialogs/transfer_list.h"

namespace kestrin {

namespace {

constexpr int kWidth = 600, kHeight = 400;
constexpr int kButtonWidth = 80, kButtonHeight = 24, kButtonGap = 40;
constexpr int kMargin = 20;
constexpr int kDetailColumn = 3;
constexpr COLORREF kDetailColour = 16711680; // blue
constexpr ListColumn kColumns[] = {
    {L"FileName", 50}, {L"Percentage", 10}, {L"DetectResult", 20}, {L"Detail", 20}};

} // namespace

CWaterMarkDlg::CWaterMarkDlg(HWND parent, const CWaterMarkCheck& check)
    : CTransferListDlg(IDD, parent), m_check(check)
{
}

BOOL CWaterMarkDlg::OnInitDialog()
{
    if (!SetUpFrame(kWidth, kHeight, L"WaterMarkDLG", L"WaterMarkTitle"))
        return FALSE;
    if (!CreateButtons())
        return FALSE;
    const RECT client = GetClientRect();
    // The list fills the client below the caption and above the button row, with 20-pixel margins
    // around both.
    const RECT list{kMargin, m_captionHeight + kMargin, client.right - kMargin,
                    client.bottom - kMargin - kButtonHeight - kMargin};
    if (!CreateTransferList(m_list, Handle(), IDC_LIST, list, L"WaterMarkDLG", kColumns, 4))
        return FALSE;
    m_list.SetColumnTextColor(kDetailColumn, kDetailColour);
    ModifyStyle(0, WS_CLIPCHILDREN);
    return TRUE;
}

bool CWaterMarkDlg::CreateButtons()
{
    const RECT client = GetClientRect();
    // Centres the pair: in a 600-wide client, OK spans 200 to 280 and Cancel 320 to 400.
    const int left = (client.right - 2 * kButtonWidth - kButtonGap) / 2;
    const int top = client.bottom - kMargin - kButtonHeight;
    const DWORD style = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;
    const RECT ok{left, top, left + kButtonWidth, top + kButtonHeight};
    const RECT cancel{ok.right + kButtonGap, top, ok.right + kButtonGap + kButtonWidth, top + kButtonHeight};
    if (!m_btnOK.Create(L"", style, ok, Handle(), IDOK) ||
        !m_btnCancel.Create(L"", style, cancel, Handle(), IDCANCEL))
        return false;
    for (CxSkinButton* button : {&m_btnOK, &m_btnCancel}) {
        button->SetSkin(250, 249, 251, 248, 5);
        button->SetFont(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    }
    m_btnOK.SetText(LoadText(L"OK"));
    m_btnCancel.SetText(LoadText(L"Cancel"));
    m_btnOK.EnableWindow(false);
    return true;
}

void CWaterMarkDlg::OnTransferEnded()
{
    m_btnCancel.EnableWindow(false);
    m_btnOK.EnableWindow(true);
}

bool CWaterMarkDlg::OnCommand(int id, int code, HWND control)
{
    switch (id) {
    case IDCANCEL: {
        // As the download list's Cancel: the main window may close in the
        // stop or the box, and a new check may begin under the box.
        const unsigned run = m_nRun;
        m_bClosed = 1;
        const MainWindowWatch watch;
        if (m_stopCheck)
            m_stopCheck();
        if (watch.Closed() || AskKeyInfoBox(Handle(), L"CheckAbort") == BoxAnswer::kWindowClosed)
            return true;
        EndRun(run, IDCANCEL);
        return true;
    }
    case IDOK:
        m_bClosed = 1;
        EndDialog(IDOK);
        return true;
    default:
        return CTransferListDlg::OnCommand(id, code, control);
    }
}

bool CWaterMarkDlg::OnNotify(NMHDR* header, LRESULT* result)
{
    if (header->idFrom == IDC_LIST && header->code == NM_CLICK) {
        OnListClick(reinterpret_cast<NMITEMACTIVATE*>(header)->ptAction);
        *result = 0;
        return true;
    }
    return CTransferListDlg::OnNotify(header, result);
}

void CWaterMarkDlg::OnListClick(POINT point)
{
    LVHITTESTINFO hit{};
    hit.pt = point;
    m_list.SendMessage(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    // Only a hit on an existing row's Detail column opens details; a click on empty space gives
    // iItem -1.
    if (hit.iItem < 0 || hit.iSubItem != kDetailColumn)
        return;
    WaterMarkFailures failures;
    m_check.GetFailures(static_cast<std::size_t>(hit.iItem), &failures);
    CDetailDlg detail(failures, Handle());
    detail.DoModal();
}

void CWaterMarkDlg::OnClose()
{
    // Once the check has ended, Cancel is disabled and closing ends the dialog at once; while the
    // check runs, the close is marked as the user's and left to the base.
    if (!m_btnCancel.IsWindowEnabled()) {
        EndDialog(IDCANCEL);
        return;
    }
    m_bClosed = 1;
    CTransferListDlg::OnClose();
}

void CWaterMarkDlg::OnShowWindow(BOOL show, UINT status)
{
    CTransferListDlg::OnShowWindow(show, status);
    // Status 0 means an explicit ShowWindow, which clears the closed mark; when the parent is
    // restored, the list reappears only if the user did not close it.
    if (show && status == 0)
        m_bClosed = 0;
    else if (show && status == SW_PARENTOPENING && !m_bClosed)
        ShowWindow(SW_SHOWNORMAL);
}

void CWaterMarkDlg::SetProgress(int row, int column, int value)
{
    SetCheckCell(m_list, L"WaterMarkDLG", row, column, value);
}

} // namespace kestrin
