/*
 * Builds and runs the search source dialog: a group box around an edit, with Browse, OK and Cancel
 * placed from fixed sizes against the client area. The edit starts with the vehicle disk's text;
 * Browse can replace it with a folder chosen in the shell's folder browser. OK refuses an empty
 * edit and otherwise closes the dialog, and AskSearchSource hands m_strSource to its caller.
 */
#include "app/dialogs/serch_dlg.h"

#include "app/core/info_box.h"
#include "app/core/settings.h"
#include "app/core/window_placement.h"

#include <shlobj.h>

namespace kestrin {

namespace {

constexpr int kWidth = 400, kHeight = 150;
constexpr int kButtonWidth = 89, kButtonHeight = 24;
constexpr int kEditLeft = 30, kEditBelowCaption = 32, kEditWidth = 250, kEditHeight = 18;
constexpr int kFrameSide = 10, kFrameTopBottom = 20, kFrameLift = 3;
constexpr int kTextInset = 2;
constexpr COLORREF kFrameBack = RGB(200, 210, 230);

HFONT GuiFont()
{
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

} // namespace

CSerchDlg::CSerchDlg() : CCommonDlg(IDD, InfoBoxMainWindow()), m_brush(kFrameBack)
{
}

BOOL CSerchDlg::OnInitDialog()
{
    CCommonDlg::OnInitDialog();
    SetWindowText(GetLangString(L"SerchDLG", L"SerchDlgTitle", L""));
    SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CentreWindowOn(Handle(), parent_);
    if (!CreateControls())
        return FALSE;
    ModifyStyle(WS_CLIPCHILDREN, 0);
    // m_strSource holds this starting text until Browse or OK reads the edit again.
    m_edtSource.SetWindowText(LoadText(L"Vehicle HDD"));
    m_strSource = m_edtSource.GetWindowText();
    return TRUE;
}

bool CSerchDlg::CreateControls()
{
    const RECT client = GetClientRect();
    const int w = client.right, h = client.bottom, c = m_captionHeight;
    // With caption 24 the edit spans 30..280 by 56..74, and the frame around it 20..290 by 33..91,
    // lifted 3 pixels.
    const RECT edit{kEditLeft, c + kEditBelowCaption, kEditLeft + kEditWidth,
                    c + kEditBelowCaption + kEditHeight};
    const RECT frame{edit.left - kFrameSide, edit.top - kFrameTopBottom - kFrameLift, edit.right + kFrameSide,
                     edit.bottom + kFrameTopBottom - kFrameLift};
    const auto button_at = [](int x, int y) { return RECT{x, y, x + kButtonWidth, y + kButtonHeight}; };
    const DWORD button_style = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;
    if (!m_frame.Create(LoadText(L"btnSerchpath"), WS_CHILD | WS_VISIBLE | BS_GROUPBOX, frame, Handle(),
                        static_cast<UINT>(-1)) ||
        !m_edtSource.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_AUTOHSCROLL, edit,
                            Handle(), IDC_SOURCE) ||
        !m_btnBrowse.Create(L"", button_style, button_at(w - 99, c + (h - c - 58) / 2), Handle(),
                            IDC_BROWSE) ||
        !m_btnOK.Create(L"", button_style, button_at(w - 203, h - 34), Handle(), IDOK) ||
        !m_btnCancel.Create(L"", button_style, button_at(w - 99, h - 34), Handle(), IDCANCEL))
        return false;
    for (CxSkinButton* button : {&m_btnBrowse, &m_btnOK, &m_btnCancel})
        button->SetSkin(250, 249, 251, 248, 5);
    m_btnBrowse.SetText(GetLangString(L"ConfigDLG", L"Browse", L""));
    m_btnOK.SetText(LoadText(L"btnSerch"));
    m_btnCancel.SetText(LoadText(L"Cancel"));
    m_frame.SetFont(GuiFont());
    m_edtSource.SetFont(GuiFont());
    // Starts the edit's remembered selection at 0.
    m_edtSource.m_nLastSelStart = m_edtSource.m_nLastSelEnd = 0;
    SetFormattingRect();
    return true;
}

// The system edit's own lines: one character high, around the middle.
void CSerchDlg::SetFormattingRect()
{
    RECT r = m_edtSource.GetClientRect();
    InflateRect(&r, -kTextInset, 0);
    HDC dc = ::GetDC(m_edtSource);
    // Measures the stock GUI font, the one CreateControls gives the edit, then restores the old
    // font before releasing the DC.
    HGDIOBJ old = SelectObject(dc, GuiFont());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ::ReleaseDC(m_edtSource, dc);
    // For an 18-pixel-high client rect and a 13-pixel font, inset is (18 - 13) / 2 = 2, leaving a
    // 14-pixel-high rect.
    const int inset = ((r.bottom - r.top) - metrics.tmHeight) / 2;
    InflateRect(&r, 0, -inset);
    // Moves the rect up by twice its height: 28 pixels for that 14-pixel rect.
    OffsetRect(&r, 0, -2 * (r.bottom - r.top));
    m_edtSource.SendMessage(EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
}

void CSerchDlg::OnBrowse()
{
    wchar_t title[MAX_PATH] = {};
    lstrcpynW(title, LoadText(L"SerchFolder"), MAX_PATH);
    wchar_t display_name[MAX_PATH] = {};
    BROWSEINFOW info{};
    info.hwndOwner = Handle();
    info.pszDisplayName = display_name;
    info.lpszTitle = title;
    info.ulFlags = BIF_NEWDIALOGSTYLE | BIF_EDITBOX;
    // A null result (Cancel) leaves the edit as it was; the chosen item list is freed whether or
    // not it had a file system path.
    if (PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info)) {
        wchar_t path[MAX_PATH] = {};
        if (SHGetPathFromIDListW(chosen, path))
            m_edtSource.SetWindowText(path);
        CoTaskMemFree(chosen);
    }
    // Reread after either outcome.
    m_strSource = m_edtSource.GetWindowText();
}

void CSerchDlg::OnOK()
{
    m_strSource = m_edtSource.GetWindowText();
    // An empty edit shows the info box and keeps the dialog open.
    if (m_strSource.IsEmpty()) {
        ShowKeyInfoBox(Handle(), L"SearchPathIsNull");
        return;
    }
    CCommonDlg::OnOK();
}

bool CSerchDlg::OnCommand(int id, int code, HWND control)
{
    if (id == IDC_BROWSE && code == BN_CLICKED) {
        OnBrowse();
        return true;
    }
    return CCommonDlg::OnCommand(id, code, control);
}

LRESULT CSerchDlg::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    // Only the group box's static colour message is handled; other controls keep the base dialog's
    // colours.
    if (message == WM_CTLCOLORSTATIC && reinterpret_cast<HWND>(lp) == m_frame.Handle()) {
        HDC dc = reinterpret_cast<HDC>(wp);
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<LRESULT>(m_brush.Handle());
    }
    return CCommonDlg::WindowProc(message, wp, lp);
}

bool AskSearchSource(ui::WideString* source)
{
    CSerchDlg dialog;
    const MainWindowWatch watch;
    // On Cancel, or when the main window closed during the dialog, *source is left untouched.
    if (dialog.DoModal() != IDOK || watch.Closed())
        return false;
    *source = dialog.m_strSource;
    return true;
}

} // namespace kestrin
