/*
 * Lays out and handles the two skinned buttons of the bar under the recording list, over a
 * background bitmap stretched to the whole client area. The back-up button asks the host to
 * download the selection, or shows a box when the search source does not support it. The find
 * button runs the filter dialog and then FindRecordings. FindRecordings filters the host's record
 * store, closes the bar player's video, and only then hands the matching records to the list and
 * their section paths to the player.
 */
#include "app/dialogs/two_btn_dlg.h"

#include "app/controls/bitmap_paint.h"
#include "app/core/info_box.h"
#include "app/core/info_dlg.h"
#include "app/core/player.h"
#include "app/core/record_store.h"
#include "app/core/settings.h"
#include "app/dialogs/file_list_dlg.h"
#include "app/dialogs/video_filter_dlg.h"

namespace kestrin {

namespace {

constexpr UINT kBackgroundBitmap = 133;
constexpr int kButtonWidth = 100, kButtonHeight = 24, kButtonStep = 120, kTextOffset = 15;

} // namespace

CTwoBtnDlg::CTwoBtnDlg(FileListHost& host, CFileListDlg& list) : ui::Dialog(IDD), m_host(host), m_list(list)
{
}

BOOL CTwoBtnDlg::OnInitDialog()
{
    ui::Dialog::OnInitDialog();
    // Child windows are clipped so the stretched background painted in OnPaint does not draw over
    // the buttons.
    ModifyStyle(0, WS_CLIPCHILDREN);
    m_bmpBackground.LoadBitmap(kBackgroundBitmap);
    // When either button cannot be attached to its template item, setup stops before the skins,
    // texts and layout are applied.
    if (!m_btnBackUp.SubclassDlgItem(IDC_BACK_UP, Handle()) || !m_btnFind.SubclassDlgItem(IDC_FIND, Handle()))
        return FALSE;
    m_btnBackUp.SetSkin(233, 232, 234, 231, 0);
    m_btnFind.SetSkin(237, 236, 230, 235, 0);
    m_btnBackUp.SetText(LoadText(L"btnSaveVideo"));
    m_btnFind.SetText(LoadText(L"btnSerchVideo"));
    m_btnBackUp.m_nTextOffsetX = kTextOffset;
    m_btnFind.m_nTextOffsetX = kTextOffset;
    const RECT client = GetClientRect();
    // A size message that arrives before the buttons are attached is dropped by the guard in
    // LayOut, so the first placement happens here.
    LayOut(client.right, client.bottom);
    return TRUE;
}

void CTwoBtnDlg::LayOut(int width, int height)
{
    if (!m_btnFind.IsWindow() || !m_btnBackUp.IsWindow())
        return;
    // 220 is kButtonStep plus kButtonWidth, the width of the pair, which this centres; a 500 by
    // 100 client gives x 140 and y 38, so Find spans 140 to 240 and Back up spans 260 to 360.
    const int x = (width - 220) / 2, y = (height - kButtonHeight) / 2;
    m_btnFind.MoveWindow(x, y, kButtonWidth, kButtonHeight);
    m_btnBackUp.MoveWindow(x + kButtonStep, y, kButtonWidth, kButtonHeight);
}

LRESULT CTwoBtnDlg::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_ERASEBKGND:
        // Erasing is skipped because OnPaint covers the whole client area with the bitmap.
        return TRUE;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_SIZE:
        LayOut(LOWORD(lp), HIWORD(lp));
        return 0;
    default:
        return ui::Dialog::WindowProc(message, wp, lp);
    }
}

void CTwoBtnDlg::OnPaint()
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(Handle(), &paint);
    const RECT client = GetClientRect();
    StretchBitmap(dc, m_bmpBackground, 0, 0, client.right, client.bottom);
    EndPaint(Handle(), &paint);
}

bool CTwoBtnDlg::OnCommand(int id, int code, HWND control)
{
    if (code == BN_CLICKED && id == IDC_BACK_UP) {
        OnBackUp();
        return true;
    }
    if (code == BN_CLICKED && id == IDC_FIND) {
        OnFind();
        return true;
    }
    return ui::Dialog::OnCommand(id, code, control);
}

void CTwoBtnDlg::OnBackUp()
{
    // A search source kind of 0 gets the "No support" box instead of a download.
    if (m_host.SearchSourceKind() != 0)
        m_host.DownloadSelected();
    else
        ShowKeyInfoBox(Handle(), L"No support");
}

void CTwoBtnDlg::OnFind()
{
    // The filter dialog is not opened while a slice preview is shown or a search runs.
    if (m_host.IsSlicePreviewShown() || m_host.IsSearching())
        return;
    VideoFilterChoice choice;
    if (!AskVideoFilter(&choice))
        return;
    FindRecordings(choice);
}

void CTwoBtnDlg::FindRecordings(const VideoFilterChoice& choice)
{
    // A search that started under the filter dialog replaces the result.
    if (m_host.IsSearching())
        return;
    // Filtering first: a choice without recordings leaves the panes playing.
    RecordStore& store = m_host.BarSections();
    const RecordFilter filter = FilterFromChoice(choice);
    // A count below 1 shows "No Video" and returns before anything is closed, so the current
    // playback stays as it was.
    if (store.Filter(filter.channel, filter.start, filter.end, filter.type) < 1) {
        ShowKeyInfoBox(Handle(), L"No Video");
        return;
    }
    CPlayer& player = m_host.BarPlayer();
    // The bar's current video is closed before the new section paths are opened into the same
    // player.
    player.CloseVideo(m_host.BarVideoWindow());
    m_list.SetListData(store.m_records);
    player.OpenFile(store.m_sectionPaths);
    m_host.PlayOpenedSection();
}

} // namespace kestrin
