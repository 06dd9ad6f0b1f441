/*
 * Constructs, sets up and tears down the main window, and dispatches its messages. The constructor
 * publishes the window in g_pMainDlg. OnInitDialog builds the layout, search platform, store,
 * player and slicer, creates every panel through InitUIElement, hands the grid's panes to the
 * player, and runs the first search behind a modal splash before starting the update thread.
 * WindowProc routes posted worker messages to the handlers of this folder. OnDestroy unregisters
 * the hosts, and the destructor clears g_pMainDlg under MainWindowLock.
 */
#include "app/core/main_window/kestrin_dlg.h"

#include "app/core/app_messages.h"
#include "app/core/flush_dlg.h"
#include "app/core/info_dlg.h"
#include "app/core/main_window/map_panel_calls.h"
#include "app/core/posted_block.h"
#include "app/core/registered_messages.h"
#include "app/core/search_platform.h"
#include "app/core/settings.h"
#include "app/core/slice_up.h"
#include "app/core/window_placement.h"
#include "app/dialogs/video_group_dlg.h"
#include "platform/scrivel/scrivel.h"

namespace kestrin {

CKestrinDlg* g_pMainDlg = nullptr;

namespace {

// The window gets this property, with value 1, only after a set-up that succeeded and was not
// closed during the splash.
constexpr wchar_t kInstanceProperty[] = L"Drivewell";

// The text goes through a "%s" format, so percent signs in it are printed rather than read as
// conversions.
void LogError(const char* function, const char* text)
{
    WriteLogA(3, "", function, "%s", text);
}

} // namespace

// m_hUpdateDone is a manual-reset event created signalled, so a wait on it returns at once while
// no update thread runs. m_pPanels points at the plain panel calls until SetPanelCalls replaces
// them.
CKestrinDlg::CKestrinDlg()
    : ui::Dialog(IDD), m_hIcon(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME))),
      m_font(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))), m_titleBar(*this), m_playBar(*this),
      m_timeLine(this), m_fileList(*this),
      m_videoPropertyDlg([this](int type, int value) { SetVideoColor(type, value); }),
      m_hUpdateDone(CreateEventW(nullptr, TRUE, TRUE, L"EventAutoUpdateThreadEnd")),
      m_plainPanels(new MapPanelCalls(m_liveMap, m_previewMap, m_timeLine, m_playBar, m_fileList)),
      m_pPanels(m_plainPanels.get())
{
    g_pMainDlg = this;
}

ui::CriticalSection& MainWindowLock()
{
    // Never destroyed: a worker may report while the statics go.
    static ui::CriticalSection* lock = new ui::CriticalSection;
    return *lock;
}

// The global is cleared under the lock the workers' callbacks take, and only when it still points
// here, so a callback sees either this whole window or no window.
CKestrinDlg::~CKestrinDlg()
{
    {
        ui::CriticalSectionLock lock(MainWindowLock());
        if (g_pMainDlg == this)
            g_pMainDlg = nullptr;
    }
    if (m_bTransfersLeft)
        ReleaseTransfers();
    if (m_hUpdateDone)
        CloseHandle(m_hUpdateDone);
}

BOOL CKestrinDlg::OnInitDialog()
{
    const char* where = "CKestrinDlg::OnInitDialog";
    ui::Dialog::OnInitDialog();
    SetInfoBoxHost(Handle(), &m_openBoxes);
    SetConfigHost(this);
    SetUpSystemMenu();
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    SetWindowText(GetLangString(L"KestrinDLG", L"Title", L""));
    SetWindowPos(nullptr, 0, 0, 1024, 768, SWP_NOMOVE | SWP_NOZORDER);
    CentreWindowOn(Handle(), nullptr);
    m_nPaneCount = GetLayoutWindowCount();

    // The grid hands its panes to the player and asks the thumbnail worker
    // whether it shows thumbnails, so both exist before the panels.
    m_layout.reset(new ConfigChannelLayout);
    m_searchPlatform.reset(new CVideoSearchPlatform(Handle()));
    m_pStore.reset(new CVideoFileManager(*m_layout, *m_searchPlatform));
    m_pPlayer.reset(new CPlayer(this, Handle()));
    m_pSliceUp.reset(new CSliceUp(Handle()));
    if (!InitUIElement()) {
        LogError(where, "初始化界面组件失败，主对话框初始化返回FASLE。");
        // The window runs without store, player and search, and without the
        // panels that would call into them.
        DestroyPanels();
        // The grid is reset after DestroyPanels, which reads its pointer, and before the slicer
        // and player it holds pointers to. The layout and search platform stay.
        m_videoGroup.reset();
        m_pSliceUp.reset();
        m_pPlayer.reset();
        m_pStore.reset();
        return FALSE;
    }
    CVideowindowctrl1& control = m_videoGroup->VideoWindow();
    // Each pane's window is stored in m_paneWnd and also given to the player.
    for (int pane = 0; pane < kPlayerChannels; ++pane) {
        m_paneWnd[pane] = control.GetPaneWindow(pane);
        m_pPlayer->SetPaneWindow(pane, control.GetPaneWindow(pane));
    }
    m_pPlayer->SetGridView(m_videoGroup.get());
    m_pPlayer->InstallFileCallbacks();

    WriteLogA(0, "", where, "%s", "Start Search");
    // The search is counted only when it started, so IsSearching blocks playback until its
    // WM_SEARCH_DONE is handled.
    if (m_pStore->StartSearch(LoadText(L"Vehicle HDD")))
        ++m_searchesAwaited;
    {
        CFlushDlg splash(Handle());
        // m_pSplash is valid only while DoModal runs, and it is cleared before the local splash
        // object is destroyed.
        m_pSplash = &splash;
        // The search may already be over: its message then waits in the
        // queue and closes the splash once its loop runs.
        splash.DoModal();
        m_pSplash = nullptr;
    }
    // Closed meanwhile: nothing more starts.
    if (!IsRunning())
        return TRUE;
    StartUpdateThread();
    SetPropW(Handle(), kInstanceProperty, reinterpret_cast<HANDLE>(1));
    return TRUE;
}

BOOL CKestrinDlg::InitUIElement()
{
    const char* where = "CKestrinDlg::InitUIElement";
    HWND self = Handle();
    // Creation stops at the first panel that fails; DestroyPanels later skips any window that was
    // never created.
    if (!m_titleBar.Create(self) || !m_playBar.Create(self) || !m_liveMap.Create(self) ||
        !m_previewMap.Create(self) || !m_timeLine.Create(self)) {
        LogError(where, "标题栏或播放栏或地图窗口或起始位置预览窗口或时间轴创建失败！");
        return FALSE;
    }
    if (!m_fileList.Create(self)) {
        LogError(where, "文件列表窗口创建失败！");
        return FALSE;
    }
    // The grid is created here, after the player and slicer already exist, because it takes their
    // pointers.
    m_videoGroup.reset(new CVideoGroupDlg(this, m_pPlayer.get(), m_pSliceUp.get()));
    if (!m_videoGroup->Create(self)) {
        LogError(where, "视频组窗口创建失败！");
        return FALSE;
    }
    if (!m_progressDlg.Create(self)) {
        LogError(where, "进度窗口创建失败！");
        return FALSE;
    }
    if (!CreateTransfers() || !m_videoPropertyDlg.Create(self)) {
        LogError(where, "水印检测窗口或画面调节窗口或文件下载窗口创建失败！");
        return FALSE;
    }
    m_progressDlg.ShowWindow(SW_HIDE);
    m_videoPropertyDlg.ShowWindow(SW_HIDE);
    m_previewMap.SetStartPreview(true);
    m_previewMap.SetWindowText(GetLangString(L"FileListDLG", L"StartPreview", L""));
    // Lays out the panels only after every one of them has been created.
    LayoutChildren();
    return TRUE;
}

void CKestrinDlg::DestroyPanels()
{
    // The entries held by unique_ptr are null when that panel was never made; null entries are
    // skipped, and so are windows that do not exist.
    ui::Window* const panels[] = {&m_titleBar,         &m_playBar,          &m_liveMap,
                                  &m_previewMap,       &m_timeLine,         &m_fileList,
                                  m_videoGroup.get(),  &m_progressDlg,      m_waterMarkDlg.get(),
                                  &m_videoPropertyDlg, m_downloadList.get()};
    for (ui::Window* panel : panels)
        if (panel && panel->IsWindow())
            panel->DestroyWindow();
}

// Without a thread procedure, no thread starts and the event stays signalled. The event is reset
// first so a waiter cannot see an earlier end. If the thread cannot be created, the event is set
// again so the close's wait does not block. The thread's handle is closed at once, so its end is
// known only through the event.
void CKestrinDlg::StartUpdateThread()
{
    if (!m_updateThreadProc)
        return;
    ResetEvent(m_hUpdateDone);
    HANDLE thread = CreateThread(nullptr, 0, m_updateThreadProc, this, 0, nullptr);
    if (thread)
        CloseHandle(thread);
    else
        SetEvent(m_hUpdateDone);
}

LRESULT CKestrinDlg::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    LRESULT result = 0;
    // The update handlers are tried first; a true return means the message was handled and its
    // reply is in result.
    if (OnUpdateMessage(message, wp, lp, result))
        return result;
    if (message == WM_RETURNDATACALLBACK) {
        OnReturnData(static_cast<std::uint32_t>(lp), static_cast<unsigned>(wp));
        return 0;
    }
    if (message == WM_GPSDATACALLBACK) {
        OnGpsData(lp);
        return 0;
    }
    switch (message) {
    case WM_FILE_INDEX_READY:
        OnFileIndexReady(static_cast<std::uint32_t>(wp), static_cast<unsigned>(lp));
        return 0;
    case WM_PREVIEW_GPS_DATA:
        OnPreviewGpsData(lp);
        return 0;
    case WM_PLAYING_FILE:
        OnPlayingFile(lp);
        return 0;
    case WM_VIDEO_TIME:
        OnVideoTime(static_cast<std::uint32_t>(wp), lp);
        return 0;
    case WM_THUMBNAIL_READY:
        OnThumbnailReady(static_cast<unsigned>(wp), static_cast<int>(lp));
        return 0;
    case WM_LAYOUT_CHANGED:
        OnLayoutChanged();
        return 0;
    case WM_SLICEUP_STATUS:
        OnSliceUpStatus(static_cast<int>(wp), static_cast<unsigned>(lp));
        return 0;
    case WM_DEVICE_STATE:
        OnDeviceState(static_cast<int>(wp));
        return 0;
    case WM_TRANSFER_DONE:
        // lp packs the transfer kind in its low word and the failed flag in its high word; wp
        // holds the list's run.
        OnTransferDone(LOWORD(lp), HIWORD(lp) != 0, static_cast<unsigned>(wp));
        return 0;
    case WM_SEARCH_DONE:
        // wp is narrowed to int before widening, so a count sent as negative stays negative.
        OnShowList(static_cast<long>(static_cast<int>(wp)), static_cast<int>(lp));
        return 0;
    case WM_TIMER:
        OnTimer(wp);
        return 0;
    case WM_SYSCOMMAND:
        OnSysCommand(static_cast<UINT>(wp), lp);
        return 0;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_QUERYDRAGICON:
        return reinterpret_cast<LRESULT>(m_hIcon);
    case WM_ERASEBKGND:
        return OnEraseBkgnd(reinterpret_cast<HDC>(wp));
    case WM_SIZE:
        OnSize(static_cast<UINT>(wp), LOWORD(lp), HIWORD(lp));
        return 0;
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_MEASUREITEM:
        // Only menu items (control id 0) are measured and drawn here; anything else, or a false
        // return, falls through to the base dialog.
        if (wp == 0 && OnMeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lp)))
            return TRUE;
        break;
    case WM_DRAWITEM:
        if (wp == 0 && OnDrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lp)))
            return TRUE;
        break;
    case WM_DESTROY:
        OnDestroy();
        return 0;
    default:
        break;
    }
    return ui::Dialog::WindowProc(message, wp, lp);
}

void CKestrinDlg::OnDestroy()
{
    // The base WM_DESTROY handling runs first, as the hook requires. Blocks still queued for this
    // window are then freed, and the info-box and config hosts are cleared before the hook
    // receives m_bRestart.
    Default();
    FreeQueuedBlocks(Handle());
    SetInfoBoxHost(nullptr, nullptr);
    SetConfigHost(nullptr);
    if (m_destroyHook)
        m_destroyHook(m_bRestart);
}

HWND CKestrinDlg::PanelWindow(Panel panel) const
{
    switch (panel) {
    case Panel::kTitleBar:
        return m_titleBar.Handle();
    case Panel::kPlayBar:
        return m_playBar.Handle();
    case Panel::kLiveMap:
        return m_liveMap.Handle();
    case Panel::kPreviewMap:
        return m_previewMap.Handle();
    case Panel::kTimeLine:
        return m_timeLine.Handle();
    case Panel::kFileList:
        return m_fileList.Handle();
    case Panel::kVideoGroup:
        // Gives null for the grid before it is created, or after a failed set-up has reset it.
        return m_videoGroup ? m_videoGroup->Handle() : nullptr;
    }
    return nullptr;
}

void CKestrinDlg::SetMaximised(bool maximised)
{
    m_bFullScreen = maximised;
}

void CKestrinDlg::SetPlayBarPlaying()
{
    m_pPanels->SetPlayState(1);
}

void CKestrinDlg::SectionPaths(ui::WideString (&paths)[16])
{
    // Reads the store, which exists only while the window runs; only the first kPlayerChannels
    // entries of paths are written.
    for (int c = 0; c < kPlayerChannels; ++c)
        paths[c] = m_pStore->m_sectionPaths[c];
}

void CKestrinDlg::SetCurrentMode(int mode)
{
    m_pPanels->SetPlayBarMode(mode);
}

void CKestrinDlg::StartPlayProgress()
{
    // The timeline is reset before the IDT_PLAY_PROGRESS timer starts; OnTimer handles its ticks
    // every kPlayProgressPeriodMs.
    ResetTimeLine();
    SetTimer(IDT_PLAY_PROGRESS, kPlayProgressPeriodMs);
}

} // namespace kestrin
