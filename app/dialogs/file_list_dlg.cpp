/*
 * Runs the recording list panel: a report list with check boxes over the two-button bar, filled
 * row by row from FileListRows and sized on WM_SIZE. Its row actions go to the FileListHost: a
 * double click plays the row's path, and the right-click menu starts the preview, the slice
 * preview or the watermark check. The panel owns the list's font and check images and frees them
 * in its destructor; CheckedRecordings reads the checked rows back from the list's own texts.
 */
#include "app/dialogs/file_list_dlg.h"

#include "app/core/app_messages.h"
#include "app/core/info_box.h"
#include "app/core/settings.h"
#include "app/dialogs/file_list_rows.h"
#include "app/dialogs/time_line_dlg.h"
#include "platform/ui/drawn_menu.h"

#include <commctrl.h>

namespace kestrin {

namespace {

constexpr const wchar_t* kSection = L"FileListDLG";
constexpr UINT kCheckImagesBitmap = 269;
constexpr int kCheckImageWidth = 13, kCheckImagesGrow = 2;
// The main window's bar height of 35 plus 1.
constexpr int kBarHeight = 36;
constexpr UINT kRightAlignedCell = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
constexpr int kUnnamedClipKind = 2;

struct Column
{
    const wchar_t* key;
    int width;
};
const Column kColumns[kFileListColumns] = {
    {L"Channel", 55},   {L"StartTime", 130}, {L"EndTime", 130}, {L"Size", 48},
    {L"FileName", 162}, {L"FileType", 65},   {L"FullPath", 0},
};

} // namespace

CFileListDlg::CFileListDlg(FileListHost& host) : ui::Dialog(IDD), m_twoBtnDlg(host, *this), m_host(host)
{
}

CFileListDlg::~CFileListDlg()
{
    // The list was made with shared image lists and never frees this one, so the panel removes its
    // images and destroys it.
    if (m_imageList) {
        ImageList_Remove(m_imageList, -1);
        ImageList_Destroy(m_imageList);
    }
    if (m_listFont)
        DeleteObject(m_listFont);
}

BOOL CFileListDlg::OnInitDialog()
{
    ui::Dialog::OnInitDialog();
    // The base init runs first; if any child window fails, the dialog reports failure.
    if (!m_twoBtnDlg.Create(Handle()) || !m_monthCalDlg.Create(Handle()) || !CreateList())
        return FALSE;
    m_twoBtnDlg.ShowWindow(SW_SHOW);
    m_monthCalDlg.ShowWindow(SW_HIDE);
    const RECT client = GetClientRect();
    // A WM_SIZE that came before the children existed was ignored by LayOut, so the first layout
    // is done here.
    LayOut(client.right, client.bottom);
    return TRUE;
}

bool CFileListDlg::CreateList()
{
    // The panel owns its check images and frees them at its end: the list
    // view shares them instead of taking them along when its window goes.
    if (!m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS,
                       RECT{0, 0, 50, 50}, Handle(), IDC_FILE_LIST))
        return false;
    m_listFont = CreateFontW(12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Verdana");
    m_list.SetFont(m_listFont);
    for (int column = 0; column < kFileListColumns; ++column)
        m_list.InsertColumn(column, GetLangString(kSection, kColumns[column].key, L""), LVCFMT_LEFT,
                            kColumns[column].width);
    m_list.SetColumnFormat(kSizeColumn, kRightAlignedCell);
    m_list.SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
    // Without a mask: the check images are opaque squares.
    m_imageList = ImageList_LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kCheckImagesBitmap),
                                       kCheckImageWidth, kCheckImagesGrow, CLR_NONE, IMAGE_BITMAP, 0);
    // The check-box style made images of its own, which ours replace.
    const auto replaced = reinterpret_cast<HIMAGELIST>(
        m_list.SendMessage(LVM_SETIMAGELIST, LVSIL_STATE, reinterpret_cast<LPARAM>(m_imageList)));
    // Only a list other than ours is destroyed, so setting the same list twice never frees the one
    // in use.
    if (replaced && replaced != m_imageList)
        ImageList_Destroy(replaced);
    m_list.m_HeaderCtrl.EnableCheckAll();
    return true;
}

void CFileListDlg::LayOut(int width, int height)
{
    if (!m_list.IsWindow() || !m_twoBtnDlg.IsWindow())
        return;
    // The bar fills the bottom 36 pixels and the list stops one pixel above it: a height of 500
    // gives the list 0 to 463 and the bar 464 to 500.
    m_list.MoveWithScrollBars(RECT{0, 0, width, height - kBarHeight - 1});
    m_twoBtnDlg.MoveWindow(0, height - kBarHeight, width, kBarHeight);
}

LRESULT CFileListDlg::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_ERASEBKGND: {
        const RECT client = GetClientRect();
        // The whole client area is painted black and the default erase is skipped.
        FillRect(reinterpret_cast<HDC>(wp), &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        return 0;
    }
    case WM_SIZE:
        LayOut(LOWORD(lp), HIWORD(lp));
        return 0;
    default:
        return ui::Dialog::WindowProc(message, wp, lp);
    }
}

bool CFileListDlg::PreTranslateMessage(MSG* msg)
{
    // Escape and Return are swallowed so that neither key ends the panel.
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN))
        return true;
    return ui::Dialog::PreTranslateMessage(msg);
}

void CFileListDlg::SetListData(const RecordList& records)
{
    // Redraw is off during the refill so the list paints once at the end instead of once for each
    // row.
    m_list.SendMessage(WM_SETREDRAW, FALSE);
    m_list.SendMessage(LVM_DELETEALLITEMS);
    int row = 0;
    for (const FileListRow& data : FileListRows(records)) {
        m_list.InsertItem(row, data.texts[kChannelColumn]);
        for (int column = kStartColumn; column < kFileListColumns; ++column)
            m_list.SetItemText(row, column,
                               column == kTypeColumn ? GetLangString(L"SerchDLG", data.texts[column], L"")
                                                     : data.texts[column]);
        m_list.SetCheck(row, false);
        // Each row keeps its group colour as its item data.
        m_list.SetItemData(row, static_cast<LPARAM>(data.colour));
        ++row;
    }
    m_list.SendMessage(WM_SETREDRAW, TRUE);
    m_list.Invalidate();
}

void CFileListDlg::ClearList()
{
    m_list.SendMessage(LVM_DELETEALLITEMS);
}

void CFileListDlg::MarkPlayingFile(const ui::WideString& name, int playing)
{
    m_list.HighlightRow(name, kNameColumn, playing == 1, kPlayingFileColour);
}

std::vector<CheckedRecording> CFileListDlg::CheckedRecordings() const
{
    std::vector<CheckedRecording> checked;
    // The size and name come from the list's texts, so the size is in whole kilobytes as shown.
    for (int row = 0, count = m_list.GetItemCount(); row < count; ++row)
        if (m_list.GetCheck(row))
            checked.push_back(
                {m_list.GetItemText(row, kSizeColumn), m_list.GetItemText(row, kNameColumn), PathOf(row)});
    return checked;
}

ui::WideString CFileListDlg::PathOf(int row) const
{
    // A row of -1, as a click on empty space gives, yields an empty path.
    return row < 0 ? ui::WideString() : m_list.GetItemText(row, kPathColumn);
}

bool CFileListDlg::OnNotify(NMHDR* header, LRESULT* result)
{
    if (header->idFrom != IDC_FILE_LIST)
        return ui::Dialog::OnNotify(header, result);
    // iItem is read for each of the list's notifications but used only by the right click and the
    // double click.
    const int row = reinterpret_cast<NMITEMACTIVATE*>(header)->iItem;
    switch (header->code) {
    case NM_RCLICK:
        if (row >= 0 && m_list.GetItemCount() > 0)
            OnRowMenu(row);
        *result = 0;
        return true;
    case NM_DBLCLK:
        // A double click on empty space hands PlayRecording an empty path.
        m_host.PlayRecording(PathOf(row));
        *result = 0;
        return true;
    default:
        return ui::Dialog::OnNotify(header, result);
    }
}

void CFileListDlg::OnRowMenu(int row)
{
    ui::DrawnMenu menu;
    if (!menu.CreatePopupMenu())
        return;
    menu.AppendItem(ID_START_PREVIEW, GetLangString(kSection, L"StartPreview", L""));
    menu.AppendItem(ID_SLICE_PREVIEW, GetLangString(kSection, L"SlicePreview", L""));
    menu.AppendSeparator();
    menu.AppendItem(ID_WATER_MARK, GetLangString(kSection, L"WaterMark", L""));
    POINT at{};
    GetCursorPos(&at);
    const MainWindowWatch watch;
    // Track returns the chosen id or 0; the main window may close while the menu is up, and then
    // the command is dropped.
    const UINT chosen = menu.Track(Handle(), at.x, at.y, TPM_LEFTALIGN | TPM_RIGHTBUTTON);
    if (chosen != 0 && !watch.Closed())
        OnRowMenuCommand(chosen, row);
}

void CFileListDlg::OnRowMenuCommand(UINT id, int row)
{
    const ui::WideString path = PathOf(row);
    switch (id) {
    case ID_START_PREVIEW:
        m_host.StartPreview(path);
        break;
    case ID_SLICE_PREVIEW: {
        ::KillTimer(m_host.MainWindow(), IDT_PLAY_PROGRESS);
        m_host.TimeLine().EnterCutMode();
        // Channel text "101", from a record's channel 100 plus 1, picks kind 2; any other row uses
        // the search's source kind.
        const bool unnamed = m_list.GetItemText(row, kChannelColumn).str() == L"101";
        m_host.StartSlicePreview(path, unnamed ? kUnnamedClipKind : m_host.SearchSourceKind());
        break;
    }
    case ID_WATER_MARK:
        m_host.StartWaterMarkCheck(path);
        break;
    default:
        break;
    }
}

} // namespace kestrin
