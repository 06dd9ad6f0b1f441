/*
 * A dialog that lists watermark check failures, one row each. The first column shows the
 * language's text for the failure kind and the second shows its frame time. OnInitDialog builds
 * the frame and the list, then fills the list from the failures given at construction.
 */
#include "app/dialogs/detail_dlg.h"

#include "app/core/settings.h"

namespace kestrin {

namespace {

constexpr int kWidth = 400, kHeight = 300;
constexpr int kInset = 2;
constexpr ListColumn kColumns[] = {{L"ErrorType", 40}, {L"TimeStamp", 60}};

} // namespace

CDetailDlg::CDetailDlg(const WaterMarkFailures& failures, HWND parent)
    : CTransferListDlg(IDD, parent), m_failures(failures)
{
}

BOOL CDetailDlg::OnInitDialog()
{
    if (!SetUpFrame(kWidth, kHeight, L"DetailDLG", L"DetailTitle"))
        return FALSE;
    const RECT client = GetClientRect();
    // Below the caption, less the inset on the other sides.
    const RECT list{kInset, m_captionHeight, client.right - kInset, client.bottom - kInset};
    if (!CreateTransferList(m_list, Handle(), IDC_LIST, list, L"DetailDLG", kColumns, 2))
        return FALSE;
    // Redraw is off while the rows are inserted and is turned back on after the last one.
    m_list.SendMessage(WM_SETREDRAW, FALSE);
    const ui::WideString watermark = GetLangString(L"WaterMarkDLG", L"WaterMarkError", L"");
    const ui::WideString frame = GetLangString(L"WaterMarkDLG", L"FrameError", L"");
    for (std::size_t i = 0; i < m_failures.size(); ++i) {
        const int row = static_cast<int>(i);
        // Any code other than kWaterMarkError shows the frame error text.
        const bool is_watermark = m_failures[i].code == WaterMarkFailure::kWaterMarkError;
        m_list.InsertItem(row, is_watermark ? watermark.c_str() : frame.c_str());
        m_list.SetItemText(row, 1, m_failures[i].frameTime.c_str());
    }
    m_list.SendMessage(WM_SETREDRAW, TRUE);
    ModifyStyle(0, WS_CLIPCHILDREN);
    return TRUE;
}

} // namespace kestrin
