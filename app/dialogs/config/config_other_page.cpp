// The Other page: the map kind, the track display, the map file with its
// file dialog, and the language.
#include "app/core/info_box.h"
#include "app/dialogs/config/config_dlg.h"
#include "app/dialogs/config/config_texts.h"

#include <commdlg.h>

namespace kestrin {

namespace {

constexpr int kGroupInset = 20, kMapGroupTop = 60, kMapGroupBottom = 210;
constexpr int kItemWidth = 130, kItemHeight = 24, kRowHeight = 59;
constexpr int kBrowseWidth = 80, kBrowseHeight = 24, kBrowseFromRight = 100, kBrowseBelowRow = 15;
constexpr int kLabelLeft = 15, kLabelWidth = 80, kLabelHeight = 20, kLabelBelowBrowse = 7;
constexpr int kEditGap = 15, kEditBelowBrowse = 2, kEditHeight = 20;
constexpr int kLanguageGroupBelow = 165, kLanguageGroupHeight = 80, kLanguageRadioTop = 33;

// Makes a rectangle from its top-left corner and its size.
RECT At(int x, int y, int width, int height)
{
    return RECT{x, y, x + width, y + height};
}

// Opens for no access with read sharing, as a check that the file exists.
bool FileOpens(const wchar_t* path)
{
    // A directory path fails, since FILE_FLAG_BACKUP_SEMANTICS is not passed. A file another
    // process holds open without read sharing also fails, so it reads as missing.
    HANDLE file = CreateFileW(path, 0, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

bool LanguageFileExists(int language)
{
    // Language 0 looks for Lang_CN.ini and any other value looks for Lang_EN.ini, both in the
    // module folder.
    return FileOpens(GetModuleFolder() + (language == 0 ? L"Lang_CN.ini" : L"Lang_EN.ini"));
}

} // namespace

bool CConfigDlg::CreateOtherPage()
{
    const RECT t = TabRect();
    // The map group spans the tab's width less 20 on each side, from 60 to 210 below the tab's
    // top.
    const RECT map{t.left + kGroupInset, t.top + kMapGroupTop, t.right - kGroupInset,
                   t.top + kMapGroupBottom};
    const int width = map.right - map.left;
    // With the group 150 high, the row sits 45 below its top: (150 - 59) / 2.
    const int row_y = map.top + (map.bottom - map.top - kRowHeight) / 2;
    // The three 130-wide items share the leftover width as four equal gaps. A 700-wide group gives
    // g = (700 - 390) / 4 = 77, placing the items at 77, 284 and 491.
    const int g = (width - 3 * kItemWidth) / 4;
    // The browse button sits 100 in from the group's right edge and 15 below the row of radios.
    // The label and edit are placed from its top.
    const RECT browse =
        At(map.right - kBrowseFromRight, row_y + kItemHeight + kBrowseBelowRow, kBrowseWidth, kBrowseHeight);
    const RECT label = At(map.left + kLabelLeft, browse.top + kLabelBelowBrowse, kLabelWidth, kLabelHeight);
    const RECT edit{label.right, browse.top + kEditBelowBrowse, browse.left - kEditGap,
                    browse.top + kEditBelowBrowse + kEditHeight};
    // The language group starts 165 below the map group's top, which is 15 below that group's
    // bottom edge.
    const RECT language = At(map.left, map.top + kLanguageGroupBelow, width, kLanguageGroupHeight);
    // The two radios share three equal gaps. For width 700, lg = (700 - 260) / 3 = 146, putting
    // them at 146 and 422.
    const int lg = (width - 2 * kItemWidth) / 3, language_y = language.top + kLanguageRadioTop;
    // The page's controls are made without WS_VISIBLE, so they stay hidden until ShowOtherPage
    // shows them for the Other tab.
    const DWORD child = WS_CHILD;
    // WS_GROUP on the first radio of each pair starts a separate radio group, so a click in the
    // map pair does not clear the language pair.
    if (!m_grpMap.Create(ConfigText(L"MapType"), child | BS_GROUPBOX, map, Handle(), IDC_MAP_GROUP) ||
        !m_rdoVectorMap.Create(ConfigText(L"MapInfoMap"), child | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP,
                               At(map.left + g, row_y, kItemWidth, kItemHeight), Handle(), IDC_VECTOR_MAP) ||
        !m_rdoWebMap.Create(ConfigText(L"GoogleMap"), child | BS_AUTORADIOBUTTON,
                            At(map.left + 2 * g + kItemWidth, row_y, kItemWidth, kItemHeight), Handle(),
                            IDC_WEB_MAP) ||
        !m_chkTrack.Create(ConfigText(L"ShowTrack"), child | BS_AUTOCHECKBOX | WS_TABSTOP,
                           At(map.left + 3 * g + 2 * kItemWidth, row_y, kItemWidth, kItemHeight), Handle(),
                           IDC_SHOW_TRACK) ||
        !m_stMapPath.Create(ConfigText(L"MapPath"), child | SS_RIGHT, label, Handle(), IDC_MAP_LABEL) ||
        !m_edtMapPath.Create(child | WS_TABSTOP | ES_MULTILINE | ES_AUTOHSCROLL, edit, Handle(),
                             IDC_MAP_PATH) ||
        !m_btnMapFile.Create(L"", child | BS_OWNERDRAW, browse, Handle(), IDC_BROWSE_MAP) ||
        !m_grpLanguage.Create(ConfigText(L"Language"), child | BS_GROUPBOX, language, Handle(),
                              IDC_LANGUAGE_GROUP) ||
        !m_rdoChinese.Create(ConfigText(L"Chinese"), child | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP,
                             At(language.left + lg, language_y, kItemWidth, kItemHeight), Handle(),
                             IDC_CHINESE) ||
        !m_rdoEnglish.Create(ConfigText(L"English"), child | BS_AUTORADIOBUTTON,
                             At(language.left + 2 * lg + kItemWidth, language_y, kItemWidth, kItemHeight),
                             Handle(), IDC_ENGLISH))
        return false;
    for (ui::Window* control : std::initializer_list<ui::Window*>{
             &m_grpMap, &m_rdoVectorMap, &m_rdoWebMap, &m_chkTrack, &m_stMapPath, &m_edtMapPath,
             &m_grpLanguage, &m_rdoChinese, &m_rdoEnglish})
        control->SetFont(ConfigFont());
    m_btnMapFile.SetSkin(250, 249, 251, 248, 5);
    m_btnMapFile.SetText(ConfigText(L"Browse"));
    m_edtMapPath.m_nLastSelStart = m_edtMapPath.m_nLastSelEnd = 0;
    // A map_type of 0, or no value, checks the vector radio. Any other value checks the web radio.
    const bool vector = GetConfigInt(L"Map", L"map_type", 0) == 0;
    (vector ? m_rdoVectorMap : m_rdoWebMap).SendMessage(BM_SETCHECK, BST_CHECKED);
    // The track box is checked when map_track is missing or non-zero.
    if (GetConfigInt(L"Map", L"map_track", 1) != 0)
        m_chkTrack.SendMessage(BM_SETCHECK, BST_CHECKED);
    const bool chinese = GetConfigInt(L"Language", L"lang", 0) == 0;
    (chinese ? m_rdoChinese : m_rdoEnglish).SendMessage(BM_SETCHECK, BST_CHECKED);
    // A language whose file is missing is disabled, but it can still show as checked from the
    // setting.
    m_rdoChinese.EnableWindow(LanguageFileExists(0));
    m_rdoEnglish.EnableWindow(LanguageFileExists(1));
    m_edtMapPath.SetWindowText(GetConfigString(L"Map", L"map_path", L""));
    SetFormattingRect(m_edtMapPath);
    return true;
}

void CConfigDlg::OnMapTypeClicked()
{
    const bool vector = m_rdoVectorMap.SendMessage(BM_GETCHECK) == BST_CHECKED;
    // CheckMapFile likewise tests the file only when the vector map is chosen.
    m_btnMapFile.EnableWindow(vector);
    m_edtMapPath.EnableWindow(vector);
}

void CConfigDlg::OnBrowseMapFile()
{
    wchar_t file[MAX_PATH] = {};
    // The current path seeds the dialog's starting name and is cut to MAX_PATH - 1 characters plus
    // the terminator.
    lstrcpynW(file, m_edtMapPath.GetWindowText(), MAX_PATH);
    OPENFILENAMEW open{};
    open.lStructSize = sizeof open;
    open.hwndOwner = Handle();
    // The filter is a double-null-terminated list of name and pattern pairs. The literal's own
    // terminator supplies the final null.
    open.lpstrFilter = L"GST Files (*.gst)\0*.gst\0";
    open.lpstrFile = file;
    open.nMaxFile = MAX_PATH;
    open.lpstrDefExt = L"gst";
    open.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER | OFN_ENABLESIZING;
    // A cancelled dialog leaves the edit unchanged. OFN_FILEMUSTEXIST makes the dialog itself
    // refuse names that do not exist.
    if (GetOpenFileNameW(&open))
        m_edtMapPath.SetWindowText(file);
}

bool CConfigDlg::CheckMapFile()
{
    // The web map passes with no file test. The vector map passes only when the typed path opens.
    if (m_rdoVectorMap.SendMessage(BM_GETCHECK) != BST_CHECKED || FileOpens(m_edtMapPath.GetWindowText()))
        return true;
    // The dialog stays open, because OnOK returns before any write.
    ShowKeyInfoBox(Handle(), L"ResetMapPath");
    return false;
}

OtherChoice CConfigDlg::OtherPageChoice() const
{
    const auto checked = [](const ui::Button& button) {
        return button.SendMessage(BM_GETCHECK) == BST_CHECKED;
    };
    OtherChoice choice;
    // Each radio is read on its own, so a pair with neither checked reaches the saver as two false
    // flags.
    choice.vector_map = checked(m_rdoVectorMap);
    choice.web_map = checked(m_rdoWebMap);
    choice.map_path = m_edtMapPath.GetWindowText();
    choice.track = checked(m_chkTrack);
    choice.chinese = checked(m_rdoChinese);
    choice.english = checked(m_rdoEnglish);
    return choice;
}

} // namespace kestrin
