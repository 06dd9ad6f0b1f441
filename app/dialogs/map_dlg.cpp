/*
 * Runs the map window, which hosts a vector map and a web map and shows only the active one,
 * chosen by the "Map" section's map_type. Init loads the city table, creates the controls, binds
 * both maps, connects the web map's events, then activates the configured map and loads both maps'
 * pages. Track points come in as posted messages and reach m_track; configuration messages switch
 * maps or clear trails. A show is refused, with a box, while the vector map is active and its map
 * file does not open.
 */
#include "app/dialogs/map_dlg.h"

#include "app/core/app_messages.h"
#include "app/core/info_box.h"
#include "app/core/info_dlg.h"
#include "app/core/language.h"
#include "app/core/posted_block.h"
#include "app/core/settings.h"
#include "app/dialogs/map_track/map_layout.h"
#include "platform/scrivel/scrivel.h"

#include <new>
#include <vector>

namespace kestrin {

namespace {

constexpr UINT kButtonSkin[] = {250, 249, 251, 248};
constexpr int kButtonRadius = 5;
// 64 MiB: 64 shifted left by 20 bits.
constexpr DWORD kLargestCityTable = 64u << 20;

bool English()
{
    return CurrentLanguage() == kLanguageEnglish;
}

const wchar_t* LanguageWord()
{
    return English() ? L"english" : L"chinese";
}

int MapType()
{
    return GetConfigInt(L"Map", L"map_type", 0);
}

bool FileOpens(const ui::WideString& path)
{
    // The file is opened with no access rights, only to test that it exists and opens.
    HANDLE file = CreateFileW(path, 0, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

void Place(HWND control, const MapRect& r)
{
    MoveWindow(control, r.x, r.y, r.width, r.height, TRUE);
    // Redrawn at once, so the moved control does not wait for the next paint.
    RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

} // namespace

// Only the web map's events are taken.
const ui::EventSinkEntry<CMapDlg> CMapDlg::kEvents[] = {
    {IDC_WEB_MAP, 1, &CMapDlg::OnGMHtmlinitfinishedBelvashctrl1},
    {IDC_WEB_MAP, 16, &CMapDlg::OnGMHtmlErrorBelvashctrl1},
};

CMapDlg::CMapDlg(HWND parent) : CCommonDlg(IDD, parent), m_track(*this, *this)
{
}

BOOL CMapDlg::OnInitDialog()
{
    // The flags are set before the base init runs, so it finds them in place.
    m_bMaxButton = 1;
    m_bResizable = 1;
    CCommonDlg::OnInitDialog();
    // The folder is read before the city table and pages, whose paths are built from it.
    m_strExeDir = GetModuleFolder();
    LoadCityTable();
    if (!CreateControls())
        return FALSE;
    m_webMap.Bind(Handle(), IDC_WEB_MAP);
    m_vectorMap.Bind(Handle(), IDC_VECTOR_MAP);
    // Events are connected after the web map is bound, since the sink entries name its control id.
    m_events.Connect(Handle(), *this, kEvents);
    // The active map is set before any layout; LayOut does nothing while m_pActiveMap is null.
    ActivateMapType(MapType());
    LoadVectorMap();
    LoadWebPage();
    return TRUE;
}

bool CMapDlg::CreateControls()
{
    // The skin's rounded region is cut to the button's size at creation.
    const RECT button{0, 0, 90, 24}, none{0, 0, 0, 0};
    if (!m_btnClearPath.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, button, Handle(), IDC_CLEAR_PATH) ||
        !m_radioCarActive.Create(L"", WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON,
                                 none, Handle(), IDC_CAR_ACTIVE) ||
        !m_radioMapActive.Create(L"", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, none, Handle(),
                                 IDC_MAP_ACTIVE))
        return false;
    m_btnClearPath.SetSkin(kButtonSkin[0], kButtonSkin[1], kButtonSkin[2], kButtonSkin[3], kButtonRadius);
    m_btnClearPath.SetText(LoadText(L"btnClearPath"));
    m_radioCarActive.SetWindowText(LoadText(L"CarActive"));
    m_radioMapActive.SetWindowText(LoadText(L"MapActive"));
    m_radioMapActive.SendMessage(BM_SETCHECK, BST_CHECKED);
    const HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    m_radioCarActive.SetFont(font);
    m_radioMapActive.SetFont(font);
    return true;
}

void CMapDlg::LoadCityTable()
{
    const ui::WideString path = m_strExeDir + L"map\\G-Map\\City.dat";
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    const DWORD size = GetFileSize(file, nullptr);
    // A file far beyond any city list is not read into memory.
    if (size != INVALID_FILE_SIZE && size <= kLargestCityTable) {
        std::vector<char> bytes(size);
        DWORD read = 0;
        // An empty file skips ReadFile and loads with 0 bytes read; a failed read loads nothing.
        if (size == 0 || ReadFile(file, bytes.data(), size, &read, nullptr))
            m_cityTable.LoadTable(bytes.data(), read);
    }
    CloseHandle(file);
}

void CMapDlg::ActivateMapType(int map_type)
{
    ui::WideString title;
    // A map_type other than 0 or 1 changes no map and sets an empty title.
    if (map_type == 0) {
        m_pActiveMap = &m_vectorMap;
        ::ShowWindow(m_vectorMap.Handle(), SW_SHOW);
        ::ShowWindow(m_webMap.Handle(), SW_HIDE);
        title = GetLangString(L"ConfigDLG", L"MapInfoMap", L"");
    } else if (map_type == 1) {
        m_pActiveMap = &m_webMap;
        ::ShowWindow(m_webMap.Handle(), SW_SHOW);
        ::ShowWindow(m_vectorMap.Handle(), SW_HIDE);
        title = GetLangString(L"ConfigDLG", L"GoogleMap", L"");
    }
    SetWindowText(title);
}

void CMapDlg::LoadWebPage()
{
    const ui::WideString page =
        m_strExeDir + (English() ? L"map\\G-Map\\Index_english.html" : L"map\\G-Map\\Index_chinese.html");
    m_webMap.GMSethtmlfilepath(page, LanguageWord());
}

LRESULT CMapDlg::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_MAP_CONFIG_CHANGED:
        OnConfigChanged(wp);
        return 1;
    case WM_MAP_CLEAR_POINTS:
        m_track.ClearGpsPoints();
        return 0;
    case WM_MAP_ADD_POINT: {
        // The block is taken over from the posted message, and a null block adds no point.
        const std::unique_ptr<GPSPAIR> point = AdoptPostedBlock<GPSPAIR>(Handle(), WM_MAP_ADD_POINT, lp);
        if (point)
            m_track.AddGpsPoint(point->longitude, point->latitude);
        return 0;
    }
    case WM_MAP_DELETE_ALL_POINTS:
        if (m_pActiveMap)
            m_pActiveMap->GMDeleteallpoints();
        return 0;
    case WM_MAP_DELETE_ALL_TRAILS:
        if (m_pActiveMap)
            m_pActiveMap->GMDeletealltrail();
        return 0;
    case WM_MAP_QUIT: {
        // The program ends through its main window's close, which stops
        // what runs; a quit message would end every loop behind its back.
        HWND main_window = GetAncestor(Handle(), GA_ROOTOWNER);
        // The close goes to the root owner, and only when that is another window than this one.
        if (main_window && main_window != Handle())
            ::PostMessageW(main_window, WM_CLOSE, 0, 0);
        return 0;
    }
    case WM_DESTROY:
        // Blocks still queued when the window goes are freed here, since no handler will take
        // them.
        FreeQueuedBlocks(Handle());
        return CCommonDlg::WindowProc(message, wp, lp);
    case WM_TIMER:
        m_track.OnTimer(static_cast<int>(wp));
        return 0;
    case WM_WINDOWPOSCHANGING: {
        auto* place = reinterpret_cast<WINDOWPOS*>(lp);
        // A refused show is dropped once, and the flag is cleared so the next show goes through.
        if (m_bRefuseShow && (place->flags & SWP_SHOWWINDOW)) {
            place->flags &= ~SWP_SHOWWINDOW;
            m_bRefuseShow = false;
        }
        return CCommonDlg::WindowProc(message, wp, lp);
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        return OnCtlColor(reinterpret_cast<HDC>(wp), reinterpret_cast<HWND>(lp));
    default:
        return CCommonDlg::WindowProc(message, wp, lp);
    }
}

bool CMapDlg::OnCommand(int id, int code, HWND control)
{
    if (id == IDC_CLEAR_PATH && code == BN_CLICKED) {
        OnClearPath();
        return true;
    }
    return CCommonDlg::OnCommand(id, code, control);
}

void CMapDlg::OnClearPath()
{
    if (m_pActiveMap)
        m_pActiveMap->GMDeletealltrail();
}

LRESULT CMapDlg::OnCtlColor(HDC dc, HWND control)
{
    const int id = ::GetDlgCtrlID(control);
    // Only the two radio buttons get the transparent text and the background brush; every other
    // control is drawn by default.
    if (id != IDC_CAR_ACTIVE && id != IDC_MAP_ACTIVE)
        return Default();
    SetBkMode(dc, TRANSPARENT);
    return reinterpret_cast<LRESULT>(m_bkBrush.Handle());
}

bool CMapDlg::MapActiveChecked()
{
    return m_radioMapActive.SendMessage(BM_GETCHECK) == BST_CHECKED;
}

int CMapDlg::MapTrackSetting()
{
    return GetConfigInt(L"Map", L"map_track", 1);
}

void CMapDlg::OnSize(UINT type, int cx, int cy)
{
    CCommonDlg::OnSize(type, cx, cy);
    LayOut();
}

void CMapDlg::LayOut()
{
    if (!m_pActiveMap || !m_btnClearPath.Handle())
        return;
    const RECT client = GetClientRect();
    int cx = client.right, cy = client.bottom, radio_offset = 0;
    // When maximized, the layout uses the work area's right and bottom, and its left becomes the
    // radio offset.
    if (IsZoomed()) {
        RECT work{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        cx = work.right;
        cy = work.bottom;
        radio_offset = work.left;
    }
    const MapWindowLayout layout =
        LayOutMapWindow(cx, cy, radio_offset, English(), m_border, m_captionHeight);
    Place(m_pActiveMap->Handle(), layout.map);
    Place(m_btnClearPath, layout.clear_path);
    Place(m_radioCarActive, layout.car_active);
    Place(m_radioMapActive, layout.map_active);
}

void CMapDlg::OnConfigChanged(WPARAM what)
{
    switch (what) {
    // Codes from the configuration message: 1 the map file, 2 the map type, 3 the track setting.
    case 1:
        // A new map file takes effect at the next start; the shown map
        // stays as it is.
        break;
    case 2: {
        const int map_type = MapType();
        ActivateMapType(map_type);
        // Only the web map's page is reloaded on a switch; the vector map keeps the file it loaded
        // at init.
        if (map_type == 1)
            LoadWebPage();
        LayOut();
        break;
    }
    case 3:
        // With tracking turned off, the trail is cleared on the map of the configured type.
        if (GetConfigInt(L"Map", L"map_track", 1) == 0) {
            const int map_type = MapType();
            if (map_type == 0)
                m_vectorMap.GMDeletealltrail();
            else if (map_type == 1)
                m_webMap.GMDeletealltrail();
        }
        break;
    default:
        break;
    }
}

void CMapDlg::LoadVectorMap()
{
    const ui::WideString path = GetConfigString(L"Map", L"map_path", L"");
    // The control loads nothing from a file that does not open.
    m_strLoadedMap = FileOpens(path) ? path : ui::WideString();
    m_vectorMap.GMSethtmlfilepath(path, LanguageWord());
}

bool CMapDlg::LoadedMapOpens() const
{
    // The file is tested again at each show, since it may have gone since it was loaded.
    return !m_strLoadedMap.IsEmpty() && FileOpens(m_strLoadedMap);
}

void CMapDlg::OnShowWindow(BOOL show, UINT status)
{
    if (show) {
        // A hide from inside the show changes nothing: the window refuses
        // the show that follows this message instead (WM_WINDOWPOSCHANGING),
        // and nothing else of the show happens.
        m_bRefuseShow = m_pActiveMap == &m_vectorMap && !LoadedMapOpens();
        if (m_bRefuseShow) {
            ShowKeyInfoBox(parent_, L"ResetMapPath");
            return;
        }
        // The map comes back with its parent unless the user closed it.
        if (status == SW_PARENTOPENING && !m_bClosedByUser)
            ShowWindow(SW_SHOWNORMAL);
        // Status 0 is a direct show: it clears the user's close and reloads the web page once an
        // error has asked for it.
        if (status == 0) {
            m_bClosedByUser = 0;
            if (m_bReloadPage == 1 && m_pActiveMap == &m_webMap) {
                LoadWebPage();
                m_bReloadPage = 0;
            }
        }
    }
    CCommonDlg::OnShowWindow(show, status);
}

void CMapDlg::OnClose()
{
    // Marked so the parent's next reopening does not show the map again.
    m_bClosedByUser = 1;
    if (m_pActiveMap == &m_vectorMap)
        m_vectorMap.GMCloseTipWindow();
    CCommonDlg::OnClose();
}

void CMapDlg::OnGMHtmlinitfinishedBelvashctrl1(const ui::EventCall&)
{
    WriteLogA(0, "", "CMapDlg::OnGMHtmlinitfinishedBelvashctrl1", "%s", "OnGMHtmlinitfinishedBelvashctrl1");
}

void CMapDlg::OnGMHtmlErrorBelvashctrl1(const ui::EventCall& call)
{
    const std::wstring message = call.Text(0);
    const std::string narrow(message.begin(), message.end());
    WriteLogA(3, "", "CMapDlg::OnGMHtmlErrorBelvashctrl1", "OnGMHtmlErrorBelvashctrl1---msg = %s,first = %d",
              narrow.c_str(), call.I2(2));
    // An error naming "GBrowserIsCompatible" marks the page to be reloaded at the web map's next
    // direct show.
    if (message.find(L"GBrowserIsCompatible") != std::wstring::npos)
        m_bReloadPage = 1;
}

} // namespace kestrin
