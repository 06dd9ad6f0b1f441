/*
 * Hosts the 16-pane video-window control and a status line for the main window. Init binds the
 * control, gives it a language file, options and the owner's pane count, registers each pane
 * window with the player, and connects a table of control events to the Event wrappers, which
 * unpack the arguments into the On handlers. m_zoomOn and m_soundOn hold a per-pane flag each;
 * PortOfPane maps a pane to its engine port through GetWindowChannel. While the slice is active,
 * pane buttons are ignored and a double click picks a thumbnail and starts playing it.
 */
#include "app/dialogs/video_group_dlg.h"

#include "app/core/language.h"
#include "app/core/playback_arithmetic.h"
#include "app/core/settings.h"
#include "engine/core/api/play_api.h"
#include "platform/casement/casement_ids.h"

namespace kestrin {

namespace {

constexpr int kPanes = 16;
constexpr COLORREF kStatusTextColour = 0xF0F0F0;
constexpr unsigned long kGridBackColour = 0x7E5943;
constexpr int kStatusLeft = 230;
// The status line starts 230 pixels from the left, and its width is the client width less 240, so
// its right edge stays 10 pixels inside.
constexpr int kStatusMargin = 240;

bool IsPane(int pane)
{
    return pane >= 0 && pane < kPanes;
}

} // namespace

CVideoGroupDlg::CVideoGroupDlg(VideoGroupOwner* owner, CPlayer* player, CSliceUp* slice)
    : Dialog(IDD_VIDEO_GROUP), m_pOwner(owner), m_pPlayer(player), m_pSlice(slice),
      m_brush(CreateSolidBrush(RGB(0, 0, 0)))
{
}

CVideoGroupDlg::~CVideoGroupDlg()
{
    // The sink is disconnected before the brush is deleted, so no control event reaches a
    // half-destroyed dialog.
    m_events.Disconnect();
    DeleteObject(m_brush);
}

BOOL CVideoGroupDlg::OnInitDialog()
{
    m_videoWnd.Bind(Handle(), IDC_VIDEO_WINDOW);
    const ui::WideString language =
        GetModuleFolder() + (CurrentLanguage() == kLanguageEnglish ? L"Lang_EN.ini" : L"Lang_CN.ini");
    m_videoWnd.SetLanguageFile(language);
    m_videoWnd.Initialise();
    m_videoWnd.SetFrameWidth(3);
    for (long id : {0, 1, 8, 10, 11, 12})
        m_videoWnd.SetOption(id, false);
    m_videoWnd.SetBackColor(kGridBackColour);
    m_videoWnd.SetWindowCount(m_pOwner->PaneCount());
    // Every pane starts with zoom and sound off.
    for (int pane = 0; pane < kPanes; ++pane) {
        m_zoomOn[pane] = 0;
        m_soundOn[pane] = 0;
        // The windows the player restarts its channels into after a mode change.
        m_pPlayer->SetPaneWindow(pane, m_videoWnd.GetPaneWindow(pane));
    }
    HWND status = GetDlgItem(IDC_VIDEO_STATUS);
    // FALSE: no redraw on the font change, since the text is set next.
    SendMessageW(status, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    SetStatusText(L""); // the empty key's text

    static const ui::EventSinkEntry<CVideoGroupDlg> events[] = {
        {IDC_VIDEO_WINDOW, casement::kZoomReset, &CVideoGroupDlg::EventZoomReset},
        {IDC_VIDEO_WINDOW, casement::kPaneButton, &CVideoGroupDlg::EventPaneButton},
        {IDC_VIDEO_WINDOW, casement::kWindowCountChanged, &CVideoGroupDlg::EventWindowCount},
        {IDC_VIDEO_WINDOW, casement::kZoomRect, &CVideoGroupDlg::EventZoomRect},
        {IDC_VIDEO_WINDOW, casement::kFullScreen, &CVideoGroupDlg::EventFullScreen},
        {IDC_VIDEO_WINDOW, casement::kClick, &CVideoGroupDlg::EventClick},
        {IDC_VIDEO_WINDOW, casement::kDblClick, &CVideoGroupDlg::EventDblClick},
    };
    // Connects the static table's seven events, each mapping an event of item 1000 to a member of
    // this dialog.
    m_events.Connect(Handle(), *this, events);
    RECT client = GetClientRect();
    // Places the control and status line for the initial client size, as WM_SIZE would.
    OnSize(client.right, client.bottom);
    return TRUE;
}

LRESULT CVideoGroupDlg::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_SIZE:
        OnSize(LOWORD(lp), HIWORD(lp));
        return 0;
    case WM_CTLCOLORSTATIC:
        if (reinterpret_cast<HWND>(lp) == GetDlgItem(IDC_VIDEO_STATUS)) {
            HDC dc = reinterpret_cast<HDC>(wp);
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, kStatusTextColour);
            return reinterpret_cast<LRESULT>(m_brush);
        }
        break;
    default:
        break;
    }
    return Dialog::WindowProc(message, wp, lp);
}

bool CVideoGroupDlg::PreTranslateMessage(MSG* msg)
{
    // Esc and Enter are always swallowed so they never end the dialog; when maximised, they also
    // toggle full screen back off.
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN)) {
        if (m_pOwner->IsMaximised())
            OnFullScreen();
        return true; // swallowed
    }
    return Dialog::PreTranslateMessage(msg);
}

void CVideoGroupDlg::OnSize(int cx, int cy)
{
    // The control may not be bound yet when an early WM_SIZE arrives.
    if (m_videoWnd.Handle())
        ::SetWindowPos(m_videoWnd.Handle(), nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
    HWND status = GetDlgItem(IDC_VIDEO_STATUS);
    if (!status)
        return;
    RECT r;
    ::GetWindowRect(status, &r);
    // The status line keeps its height at the bottom; cx 800, cy 600 and height 20 give 230, 580,
    // 560 by 20.
    const int height = r.bottom - r.top;
    ::SetWindowPos(status, nullptr, kStatusLeft, cy - height, cx - kStatusMargin, height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

void CVideoGroupDlg::SetStatusText(const wchar_t* text)
{
    SetDlgItemTextW(Handle(), IDC_VIDEO_STATUS, text);
    // The line stands over the bottom panes: shown empty, its black
    // background would cover them.
    ::ShowWindow(GetDlgItem(IDC_VIDEO_STATUS), text && *text ? SW_SHOW : SW_HIDE);
}

void CVideoGroupDlg::ClearZoom(int pane)
{
    if (IsPane(pane))
        m_zoomOn[pane] = 0;
}

void CVideoGroupDlg::ClearSound(int pane)
{
    if (IsPane(pane))
        m_soundOn[pane] = 0;
}

std::uint32_t CVideoGroupDlg::PortOfPane(int pane) const
{
    const int channel = IsPane(pane) ? GetWindowChannel(pane) : -1;
    // A pane with no channel gives port 0; channel 3 gives PORT_CHANNEL_BASE plus 3.
    return channel < 0 ? 0 : PORT_CHANNEL_BASE + static_cast<std::uint32_t>(channel);
}

bool CVideoGroupDlg::PaneChannelOpen(int pane) const
{
    const int channel = IsPane(pane) ? GetWindowChannel(pane) : -1;
    return channel >= 0 && m_pPlayer->IsOpened(channel);
}

void CVideoGroupDlg::ShowWholePicture(int pane)
{
    // Sets the pane port's display region with no rectangle, after a zoom ends.
    PLAY_SetDisplayRegion(PortOfPane(pane), 0, nullptr, m_videoWnd.GetPaneWindow(pane), 1);
}

void CVideoGroupDlg::OnPaneButton(int pane, int button, int state)
{
    // While the slice is active, pane buttons do nothing.
    if (!IsPane(pane) || m_pSlice->IsActive())
        return;
    const bool open = PaneChannelOpen(pane);
    switch (button) {
    case kPaneSoundButton:
        // On an open channel the flag toggles: turning off stops sound, turning on plays this port
        // and applies the player's volume.
        if (open) {
            m_videoWnd.SetPaneButton(pane, button, state);
            if (m_soundOn[pane]) {
                PLAY_StopSound();
            } else {
                PLAY_PlaySound(PortOfPane(pane));
                m_pPlayer->ApplyVolume();
            }
            m_soundOn[pane] = !m_soundOn[pane];
        } else if (m_soundOn[pane]) {
            m_videoWnd.SetPaneButton(pane, button, state);
            m_soundOn[pane] = 0;
        }
        break;
    case kPaneSnapshotButton:
        if (open)
            m_pPlayer->CatchPicture(GetWindowChannel(pane));
        break;
    case kPaneZoomButton:
        if (!open)
            break;
        m_videoWnd.SetPaneButton(pane, button, state);
        m_videoWnd.SetZoomMode(pane, state);
        // Turning the zoom button off while a region is applied restores the whole picture.
        if (m_zoomOn[pane] && state == 0) {
            m_zoomOn[pane] = 0;
            ShowWholePicture(pane);
        }
        break;
    case kPaneCloseButton:
        // Closing marks the pane idle; the sound and zoom flags and buttons are reset even when no
        // channel was open.
        if (open) {
            m_pPlayer->ClosePane(GetWindowChannel(pane));
            m_videoWnd.SetPaneIdle(pane, true);
            m_videoWnd.RefreshPane(pane);
        }
        if (m_soundOn[pane]) {
            m_videoWnd.SetPaneButton(pane, kPaneSoundButton, 0);
            m_soundOn[pane] = 0;
        }
        m_zoomOn[pane] = 0;
        m_videoWnd.SetPaneButton(pane, kPaneZoomButton, 0);
        break;
    default:
        break;
    }
}

void CVideoGroupDlg::OnZoomRect(int pane, long x1, long y1, long x2, long y2)
{
    // A second region while zoomed, or one of zero width, is ignored.
    if (!IsPane(pane) || m_zoomOn[pane] || x1 == x2)
        return;
    const std::uint32_t port = PortOfPane(pane);
    if (!port)
        return; // an empty pane
    m_zoomOn[pane] = 1;
    HWND video = m_videoWnd.GetPaneWindow(pane);
    ZoomRect zoom{x1, y1, x2, y2};
    std::uint32_t width = 0, height = 0;
    // When the picture size is known, the dragged rectangle is scaled from the pane's client
    // pixels to picture pixels; otherwise it is used as dragged.
    if (PLAY_GetPictureSize(port, &width, &height)) {
        RECT client{};
        ::GetClientRect(video, &client);
        ScaleZoomRect(&zoom, client.right, client.bottom, width, height); // nothing for a zero client size
    }
    const RECT rect{zoom.left, zoom.top, zoom.right, zoom.bottom};
    // The picture is refreshed only when the region was accepted.
    if (PLAY_SetDisplayRegion(port, 0, &rect, video, 1))
        PLAY_RefreshPlayEx(port, 0);
}

void CVideoGroupDlg::OnZoomReset()
{
    const int pane = m_videoWnd.GetSelectedPane();
    // Reset applies to the selected pane and only when a region is applied.
    if (!IsPane(pane) || !m_zoomOn[pane])
        return;
    m_zoomOn[pane] = 0;
    m_videoWnd.SetPaneButton(pane, kPaneZoomButton, 0);
    m_videoWnd.SetZoomMode(pane, 0);
    ShowWholePicture(pane);
}

void CVideoGroupDlg::OnWindowCountChanged(int count)
{
    m_videoWnd.SetWindowCount(count);
    m_pOwner->SetPaneCount(count);
}

void CVideoGroupDlg::OnClickVideowindowctrl1()
{
    const int pane = m_videoWnd.GetSelectedPane();
    // Sound follows the selection: the selected pane plays only when its channel is open and its
    // flag is on, otherwise all sound stops.
    if (IsPane(pane) && PaneChannelOpen(pane) && m_soundOn[pane]) {
        PLAY_PlaySound(PortOfPane(pane));
        m_pPlayer->ApplyVolume();
    } else {
        PLAY_StopSound();
    }
}

void CVideoGroupDlg::ChooseThumbnail()
{
    for (int pane = 0; pane < kPanes; ++pane) {
        // Every pane is marked idle and the thumbnails' video is closed before a recording opens.
        m_videoWnd.SetPaneIdle(pane, true);
        m_videoWnd.RefreshPane(pane);
    }
    m_pPlayer->CloseVideo(m_videoWnd);
    // The selected pane's index picks the thumbnail.
    const int k = m_videoWnd.GetSelectedPane();
    m_pOwner->SetPlayBarPlaying();
    m_pOwner->LeaveThumbnailMode();
    // Vehicle disk sections reopen all section paths and seek by the thumbnail's fraction; others
    // play the thumbnail's recording and seek to its second.
    if (m_pSlice->FromVehicleDisk()) {
        const float fraction = m_pSlice->GetThumbFraction(k);
        ui::WideString paths[16];
        m_pOwner->SectionPaths(paths);
        m_pPlayer->OpenFile(paths);
        m_pPlayer->SetPlayMode(kNormalPlayMode);
        m_pPlayer->Play(m_videoWnd, 0);
        m_pPlayer->QuickSearchPlay(fraction);
        m_pOwner->SetPlayBarPlaying();
        m_pOwner->SetCurrentMode(kNormalPlayMode);
    } else {
        ui::WideString path;
        const std::uint32_t seconds = m_pSlice->GetThumbTime(k, &path);
        m_pOwner->PlayRecording(path);
        m_pPlayer->SeekToSecond(seconds);
    }
    m_pOwner->StartPlayProgress();
}

void CVideoGroupDlg::OnDblClickVideowindowctrl1()
{
    if (m_pSlice->IsActive()) {
        ChooseThumbnail();
        return;
    }
    const int state = m_videoWnd.GetDisplayState();
    // Display states 1 and 2 leave single-pane view, 0 and 3 enter it; any other state does
    // nothing.
    if (state == 1 || state == 2)
        m_videoWnd.SetSinglePane(false);
    else if (state == 0 || state == 3)
        m_videoWnd.SetSinglePane(true);
}

void CVideoGroupDlg::OnFullScreen()
{
    const bool was = m_pOwner->IsMaximised();
    // The flag is flipped first, then the main window is restored or maximised to match.
    m_pOwner->SetMaximised(!was);
    SendMessageW(m_pOwner->MainWindow(), WM_SYSCOMMAND, was ? SC_RESTORE : SC_MAXIMIZE, 0);
}

void CVideoGroupDlg::EventZoomReset(const ui::EventCall&)
{
    OnZoomReset();
}

void CVideoGroupDlg::EventPaneButton(const ui::EventCall& call)
{
    // Arguments 0 and 1 give the pane and the button, argument 2 the state.
    OnPaneButton(call.I4(0), call.I4(1), call.I2(2));
}

void CVideoGroupDlg::EventWindowCount(const ui::EventCall& call)
{
    OnWindowCountChanged(call.I2(0));
}

void CVideoGroupDlg::EventZoomRect(const ui::EventCall& call)
{
    OnZoomRect(call.I4(0), call.I4(1), call.I4(2), call.I4(3), call.I4(4));
}

void CVideoGroupDlg::EventFullScreen(const ui::EventCall&)
{
    OnFullScreen();
}

void CVideoGroupDlg::EventClick(const ui::EventCall&)
{
    OnClickVideowindowctrl1();
}

void CVideoGroupDlg::EventDblClick(const ui::EventCall&)
{
    OnDblClickVideowindowctrl1();
}

} // namespace kestrin
