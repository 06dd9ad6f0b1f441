// The Path page: the three output folders with their folder browsers, and
// the download type.
#include "app/core/info_box.h"
#include "app/dialogs/config/config_dlg.h"
#include "app/dialogs/config/config_texts.h"

#include <shlobj.h>

namespace kestrin {

namespace {

constexpr int kBrowseWidth = 80, kBrowseHeight = 24, kBrowseFromRight = 100, kBrowseStep = 39;
constexpr int kLabelWidth = 60, kLabelHeight = 20, kLabelLeft = 15, kLabelStep = 35;
constexpr int kEditLift = 5, kEditGap = 15, kEditHeight = 20;
constexpr int kGroupInset = 20, kGroupBelow = 30, kGroupHeight = 80;
constexpr int kRadioWidth = 80, kRadioHeight = 24;
// The user's documents folder, where a browse without a folder starts.
constexpr int kDocumentsFolder = 12;

RECT At(int x, int y, int width, int height)
{
    return RECT{x, y, x + width, y + height};
}

// Selects the start folder once the browser is up.
int CALLBACK SelectStartFolder(HWND browser, UINT message, LPARAM, LPARAM start)
{
    // The browser sends BFFM_INITIALIZED once its window exists, and only then can a selection be
    // set. The TRUE wParam marks `start` as a path string, so its buffer must outlive the browser.
    if (message == BFFM_INITIALIZED)
        SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, start);
    return 0;
}

bool FindItem(const wchar_t* path, WIN32_FIND_DATAW* data)
{
    // Only whether the path finds an item matters. The search handle is closed at once, and the
    // item's data stays in `data` for the caller.
    HANDLE find = FindFirstFileW(path, data);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    FindClose(find);
    return true;
}

// Found by a search of the file system as a folder: empty texts, texts that
// end in a backslash (a drive root) and patterns are not.
bool IsFolder(const ui::WideString& path)
{
    WIN32_FIND_DATAW data{};
    // The wildcard checks run first because FindFirstFileW would otherwise match a pattern and
    // report the attributes of the first entry that fits.
    return !path.IsEmpty() && path.Find(L'*') < 0 && path.Find(L'?') < 0 && FindItem(path, &data) &&
           (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

} // namespace

bool CConfigDlg::CreatePathPage()
{
    const RECT tab = TabRect();
    const int h = tab.bottom - tab.top;
    const DWORD visible = WS_CHILD | WS_VISIBLE;
    const DWORD edit_style = visible | WS_TABSTOP | ES_MULTILINE | ES_AUTOHSCROLL;
    // Labels and browse buttons are centred on the tab. With a tab 300 high, browse_y is tab.top +
    // 69 and label_y is tab.top + 80, and the rows then step by 39 and 35 pixels.
    const int browse_x = tab.right - kBrowseFromRight, browse_y = tab.top + (h - 162) / 2;
    const int label_x = tab.left + kLabelLeft, label_y = tab.top + (h - 150) / 2 + 5;
    ui::Static* labels[] = {&m_stPicture, &m_stVideo, &m_stAvi};
    CSimpleEdit* edits[] = {&m_edtPicture, &m_edtVideo, &m_edtAvi};
    CxSkinButton* browses[] = {&m_btnPicture, &m_btnVideo, &m_btnAvi};
    const wchar_t* label_keys[] = {L"Picture", L"Video", L"Avi"};
    const wchar_t* path_keys[] = {L"picture_path", L"video_path", L"avi_path"};
    int edits_bottom = 0;
    for (int i = 0; i < 3; ++i) {
        const RECT label = At(label_x, label_y + i * kLabelStep, kLabelWidth, kLabelHeight);
        const RECT browse = At(browse_x, browse_y + i * kBrowseStep, kBrowseWidth, kBrowseHeight);
        // Each edit runs from its label's right edge to 15 pixels short of its browse button, 5
        // pixels above the label's top.
        const RECT edit{label.right, label.top - kEditLift, browse.left - kEditGap,
                        label.top - kEditLift + kEditHeight};
        // The video and avi controls take the picture IDs plus 1 and 2, so each set of three IDs
        // must be consecutive in this order. Any failed creation fails the page.
        if (!labels[i]->Create(ConfigText(label_keys[i]), visible | SS_RIGHT, label, Handle(),
                               IDC_PICTURE_LABEL + i) ||
            !edits[i]->Create(edit_style, edit, Handle(), IDC_PICTURE_PATH + i) ||
            !browses[i]->Create(L"", visible | BS_OWNERDRAW, browse, Handle(), IDC_BROWSE_PICTURE + i))
            return false;
        edits_bottom = edit.bottom;
        labels[i]->SetFont(ConfigFont());
        edits[i]->SetFont(ConfigFont());
        edits[i]->m_nLastSelStart = edits[i]->m_nLastSelEnd = 0;
        browses[i]->SetSkin(250, 249, 251, 248, 5);
        browses[i]->SetText(ConfigText(L"Browse"));
    }
    const int group_top = edits_bottom + kGroupBelow;
    const RECT group{tab.left + kGroupInset, group_top, tab.right - kGroupInset, group_top + kGroupHeight};
    // The group's width is split into three equal gaps around the two radios. With a group 400
    // wide, g is 80, so Avi covers group.left + 80 to 160 and Tqv covers group.left + 240 to 320.
    const int g = (group.right - group.left - 2 * kRadioWidth) / 3;
    const int radio_y = group.top + (kGroupHeight - kRadioHeight) / 2 + 5;
    // Tqv is created first and carries WS_GROUP, so the two auto radios form one group in which a
    // click unchecks the other.
    if (!m_grpType.Create(ConfigText(L"DefualtType"), visible | BS_GROUPBOX, group, Handle(),
                          IDC_TYPE_GROUP) ||
        !m_rdoTqv.Create(ConfigText(L"TqvType"), visible | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP,
                         At(group.left + 2 * g + kRadioWidth, radio_y, kRadioWidth, kRadioHeight), Handle(),
                         IDC_TQV_TYPE) ||
        !m_rdoAvi.Create(ConfigText(L"AviType"), visible | BS_AUTORADIOBUTTON,
                         At(group.left + g, radio_y, kRadioWidth, kRadioHeight), Handle(), IDC_AVI_TYPE))
        return false;
    for (ui::Button* control : {&m_grpType, &m_rdoTqv, &m_rdoAvi})
        control->SetFont(ConfigFont());
    // Only a stored default_path of exactly "avi_path" checks Avi. A missing or any other value
    // checks Tqv.
    const bool avi = GetConfigString(L"Path", L"default_path", L"") == ui::WideString(L"avi_path");
    (avi ? m_rdoAvi : m_rdoTqv).SendMessage(BM_SETCHECK, BST_CHECKED);
    for (int i = 0; i < 3; ++i) {
        edits[i]->SetWindowText(GetConfigString(L"Path", path_keys[i], L""));
        SetFormattingRect(*edits[i]);
    }
    return true;
}

// The system edit's own lines: one character of the picture edit's plain
// device context high, around the middle, then lifted by twice that.
void CConfigDlg::SetFormattingRect(CSimpleEdit& edit)
{
    RECT r = edit.GetClientRect();
    InflateRect(&r, -2, 0);
    HDC dc = ::GetDC(m_edtPicture);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    ::ReleaseDC(m_edtPicture, dc);
    // Half the spare height goes above and half below: a client 20 high with a font 13 high gives
    // an inset of 3 by integer division.
    const int inset = ((r.bottom - r.top) - metrics.tmHeight) / 2;
    InflateRect(&r, 0, -inset);
    OffsetRect(&r, 0, -2 * (r.bottom - r.top));
    // EM_SETRECTNP sets the rect without repainting the edit.
    edit.SendMessage(EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
}

// A cancelled browser, or a chosen item without a path of the file system,
// leaves the start folder in the edit.
void CConfigDlg::OnBrowseFolder(CSimpleEdit& edit, const wchar_t* tip_key)
{
    wchar_t folder[MAX_PATH] = {};
    const ui::WideString text = edit.GetWindowText();
    // The edit's text, cut to MAX_PATH - 1 characters, is the start. When the edit is empty, the
    // documents folder is the start.
    if (!text.IsEmpty())
        lstrcpynW(folder, text, MAX_PATH);
    else
        SHGetSpecialFolderPathW(Handle(), folder, kDocumentsFolder, FALSE);
    wchar_t title[MAX_PATH] = {};
    lstrcpynW(title, LoadText(tip_key), MAX_PATH);
    wchar_t display_name[MAX_PATH] = {};
    BROWSEINFOW info{};
    info.hwndOwner = Handle();
    info.pszDisplayName = display_name;
    info.lpszTitle = title;
    info.ulFlags = BIF_NEWDIALOGSTYLE | BIF_EDITBOX;
    WIN32_FIND_DATAW found{};
    // A start selection is requested only for a path that exists. Otherwise the browser opens at
    // its own default, while `folder` still holds the text to fall back on.
    if (folder[0] && FindItem(folder, &found)) {
        info.lpfn = &SelectStartFolder;
        info.lParam = reinterpret_cast<LPARAM>(folder);
    }
    if (PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info)) {
        wchar_t path[MAX_PATH] = {};
        // The chosen ID list is freed with the COM allocator whether or not it yields a path.
        if (SHGetPathFromIDListW(chosen, path))
            lstrcpynW(folder, path, MAX_PATH);
        CoTaskMemFree(chosen);
    }
    edit.SetWindowText(folder);
}

bool CConfigDlg::CheckPaths()
{
    // The first edit in this order that is not an existing folder shows the ResetPath box. The
    // check then stops, so the rest are not tested.
    for (CSimpleEdit* edit : {&m_edtAvi, &m_edtPicture, &m_edtVideo})
        if (!IsFolder(edit->GetWindowText())) {
            ShowKeyInfoBox(Handle(), L"ResetPath");
            return false;
        }
    return true;
}

} // namespace kestrin
