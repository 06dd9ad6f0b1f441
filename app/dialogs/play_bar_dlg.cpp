/*
 * Builds a bar of fifteen owner-drawn skin buttons from one table and lays them out through
 * LayOutPlayBar. It routes their clicks to handlers that act on the host's player, sections and
 * video grid. kButtonSkins sets the creation order, so m_buttons[i] belongs to the table's row i,
 * and Button(id) finds a button by searching the table. SetPlayState keeps m_bPlaying and the play
 * button's look in step. m_playMode holds the speed or frame mode that the bar shows, and each new
 * playback of a section starts in that mode.
 */
#include "app/dialogs/play_bar_dlg.h"

#include "app/core/info_box.h"
#include "app/core/info_dlg.h"
#include "app/core/player.h"
#include "app/core/record_store.h"
#include "app/core/settings.h"

namespace kestrin {

namespace {

constexpr UINT kBackgroundBitmap = 133, kSeparatorBitmap = 270;

// Each row holds a control id, four bitmap resource ids passed to SetSkin in the order normal,
// down, over, disabled, and the key of the button's tooltip text.
struct ButtonSkin
{
    int id;
    UINT normal, down, over, disabled;
    const wchar_t* tip_key;
};

// In creation order; the play button's pause look is kPauseSkin.
const ButtonSkin kButtonSkins[kPlayBarButtons] = {
    {IDC_PLAY, 216, 215, 217, 214, L"Play"},
    {IDC_STOP, 224, 223, 225, 222, L"Stop"},
    {IDC_FRAME_BACK, 192, 191, 193, 190, L"FrameBack"},
    {IDC_FRAME_GO, 208, 207, 209, 206, L"FrameGo"},
    {IDC_FORWARD, 212, 210, 213, 211, L"Forward"},
    {IDC_BACKWARD, 188, 187, 189, 186, L"Backward"},
    {IDC_PRE_SECTION, 319, 318, 320, 317, L"PreSection"},
    {IDC_NEXT_SECTION, 311, 310, 312, 309, L"NextSection"},
    {IDC_SLOW, 204, 203, 205, 202, L"Slow"},
    {IDC_NORMAL_RATE, 228, 227, 229, 226, L"NormalRate"},
    {IDC_VIDEO_ADJUST, 302, 301, 303, 300, L"VideoAdjust"},
    {IDC_PICTURE, 196, 195, 197, 194, L"Picture"},
    {IDC_WATER_MARK, 307, 306, 308, 305, L"WaterMark"},
    {IDC_VOLUME, 220, 219, 221, 218, L"Volume"},
    {IDC_CUT, 200, 199, 201, 198, L"Cut"},
};
const ButtonSkin kPauseSkin = {IDC_PLAY, 315, 314, 316, 313, L"Pause"};

void ApplySkin(CxSkinButton& button, const ButtonSkin& skin)
{
    // The tooltip is looked up under the PlayBarDlg section, with an empty string as its default.
    button.SetSkin(skin.normal, skin.down, skin.over, skin.disabled, 0);
    button.SetToolTipText(GetLangString(L"PlayBarDlg", skin.tip_key, L""));
}

} // namespace

CPlayBarDlg::CPlayBarDlg(PlayBarHost& host) : ui::Dialog(IDD), m_host(host)
{
}

// This is a linear search of the skin table. An id that is not in the table falls back to the
// first button, the play button.
CxSkinButton& CPlayBarDlg::Button(int id)
{
    for (int i = 0; i < kPlayBarButtons; ++i)
        if (kButtonSkins[i].id == id)
            return m_buttons[i];
    return m_buttons[0];
}

BOOL CPlayBarDlg::OnInitDialog()
{
    ui::Dialog::OnInitDialog();
    m_bmpBackground.LoadBitmap(kBackgroundBitmap);
    m_bmpSeparator.LoadBitmap(kSeparatorBitmap);
    // Each button is created at its final size but at the origin; LayOut moves it later. The cut
    // button is 53 wide instead of 30. Any failed creation ends initialisation with FALSE.
    for (int i = 0; i < kPlayBarButtons; ++i) {
        const ButtonSkin& skin = kButtonSkins[i];
        const int width = skin.id == IDC_CUT ? kCutButtonWidth : kPlayBarButtonSize;
        if (!m_buttons[i].Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW,
                                 RECT{0, 0, width, kPlayBarButtonSize}, Handle(), static_cast<UINT>(skin.id)))
            return FALSE;
        ApplySkin(m_buttons[i], skin);
    }
    if (!m_volumeDlg.Create(Handle()))
        return FALSE;
    // The volume pop-up is handed the host's player only after the pop-up has been created.
    m_volumeDlg.SetPlayer(&m_host.BarPlayer());
    const RECT client = GetClientRect();
    LayOut(client.right);
    return TRUE;
}

void CPlayBarDlg::LayOut(int width)
{
    // WM_SIZE can arrive before OnInitDialog has created the buttons. The last button existing
    // means every button exists.
    if (!m_buttons[kPlayBarButtons - 1].IsWindow())
        return;
    const PlayBarLayout layout = LayOutPlayBar(width);
    for (const PlayBarButtonPlace& place : layout.buttons)
        Button(place.id).MoveWindow(place.x, kPlayBarButtonTop, kPlayBarButtonSize, kPlayBarButtonSize);
    Button(IDC_CUT).MoveWindow(layout.cut_x, kPlayBarButtonTop, kCutButtonWidth, kPlayBarButtonSize);
    m_separatorX[0] = layout.separators[0];
    m_separatorX[1] = layout.separators[1];
    // The volume pop-up was placed from the buttons' old screen positions, so it is hidden after
    // any layout.
    m_volumeDlg.ShowWindow(SW_HIDE);
}

BOOL CPlayBarDlg::OnEraseBkgnd(HDC target)
{
    ui::Dc dc(target);
    const RECT client = GetClientRect();
    ui::MemoryDc source(dc);
    // The background bitmap is stretched to the whole client area. The separator bitmap is copied
    // at its own size to each of the two x positions kept by LayOut. Returning TRUE tells the
    // system the background is done.
    if (!m_bmpBackground.IsEmpty()) {
        ui::SelectScope picture(source, m_bmpBackground);
        const SIZE size = m_bmpBackground.GetSize();
        dc.StretchBlt(0, 0, client.right, client.bottom, source, 0, 0, size.cx, size.cy);
    }
    if (!m_bmpSeparator.IsEmpty()) {
        ui::SelectScope picture(source, m_bmpSeparator);
        const SIZE size = m_bmpSeparator.GetSize();
        for (int x : m_separatorX)
            dc.BitBlt(x, 0, size.cx, size.cy, source, 0, 0);
    }
    return TRUE;
}

void CPlayBarDlg::SetPlayState(int playing)
{
    m_bPlaying = playing;
    // Only the value 1 gives the pause look. Any other value restores the play look from row 0 of
    // the table.
    ApplySkin(Button(IDC_PLAY), playing == 1 ? kPauseSkin : kButtonSkins[0]);
    Button(IDC_PLAY).Invalidate(false);
}

// A menu's press can leave the cut button in its pressed look.
void CPlayBarDlg::RestoreCutSkin()
{
    // The cut button is the last row of the table, so its normal skin comes from there.
    const ButtonSkin& skin = kButtonSkins[kPlayBarButtons - 1];
    Button(IDC_CUT).SetSkin(skin.normal, skin.down, skin.over, skin.disabled, 0);
    Button(IDC_CUT).Invalidate(false);
}

RECT CPlayBarDlg::ButtonScreenRect(int id)
{
    return Button(id).GetWindowRect();
}

void CPlayBarDlg::ShowInfo(const wchar_t* key)
{
    ShowKeyInfoBox(Handle(), key);
}

// A new playback of the current section, in the mode the bar shows; the bar
// then shows the mode it plays in, and playing once a channel started.
void CPlayBarDlg::PlaySection()
{
    CPlayer& player = m_host.BarPlayer();
    player.OpenFile(m_host.BarSections().m_sectionPaths);
    // The mode that PlayInMode returns replaces m_playMode, so the bar shows the mode that is
    // actually playing.
    m_playMode = player.PlayInMode(m_host.BarVideoWindow(), 1, m_playMode);
    SetPlayState(player.IsRunning() ? 1 : 0);
}

// A paused player resumes; one with nothing open plays the current section.
void CPlayBarDlg::OnPlay()
{
    CPlayer& player = m_host.BarPlayer();
    // The player is given the bar's state from before the click. With no channel open and nothing
    // playing, the current section is played from the start. In every other case the bar's state
    // is flipped.
    const int was_playing = m_bPlaying;
    player.Pause(was_playing);
    if (!player.HasOpenChannel() && !was_playing) {
        PlaySection();
        return;
    }
    SetPlayState(!was_playing);
}

void CPlayBarDlg::OnStop()
{
    m_host.BarPlayer().CloseVideo(m_host.BarVideoWindow());
    SetPlayState(0);
}

// The mode passed in is the button's own id, either frame back or frame go. The step is refused
// with a message box until every channel's index is ready. After a step the bar shows paused and
// the normal mode.
void CPlayBarDlg::OnFrameStep(int mode)
{
    CPlayer& player = m_host.BarPlayer();
    if (!player.AllIndexesReady()) {
        ShowInfo(L"Can't PlayOneByOne");
        return;
    }
    player.SetPlayMode(mode);
    SetPlayState(0);
    m_playMode = kNormalPlayMode;
}

void CPlayBarDlg::OnNormalRate()
{
    m_host.BarPlayer().SetPlayMode(kNormalPlayMode);
    m_playMode = kNormalPlayMode;
}

// Without a section to step to, the current one plays again, and the next
// step goes on from it: a failed step has left the store past its end.
void CPlayBarDlg::OnSection(bool next)
{
    // Playback is closed before the store moves. If no section lies in the chosen direction, the
    // store is returned to the saved place and the user is told. A playback then starts only if
    // the box was not closed by its window, no search is running, and no channel is open.
    m_host.BarPlayer().CloseVideo(m_host.BarVideoWindow());
    RecordStore& sections = m_host.BarSections();
    const RecordStore::SectionPlace current = sections.Place();
    if (!(next ? sections.NextSection() : sections.PreviousSection())) {
        sections.ReturnTo(current);
        if (AskKeyInfoBox(Handle(), next ? L"Last Video" : L"First Video") == BoxAnswer::kWindowClosed)
            return;
        // A search's result or a resume may have started a playback inside
        // the box, or a search may run now.
        if (m_host.IsSearching() || m_host.BarPlayer().HasOpenChannel())
            return;
    }
    PlaySection();
}

bool CPlayBarDlg::OnCommand(int id, int code, HWND control)
{
    // Only button clicks from a control are handled here; everything else goes to the base dialog.
    if (code != BN_CLICKED || !control)
        return ui::Dialog::OnCommand(id, code, control);
    // While a slice preview is shown, every button except normal rate and picture is swallowed.
    if (m_host.IsSlicePreviewShown() && id != IDC_NORMAL_RATE && id != IDC_PICTURE)
        return true;
    // Until a search's result plays, the old sections are not to be played.
    if (m_host.IsSearching() && (id == IDC_PLAY || id == IDC_PRE_SECTION || id == IDC_NEXT_SECTION))
        return true;
    switch (id) {
    case IDC_PLAY:
        OnPlay();
        return true;
    case IDC_STOP:
        OnStop();
        return true;
    case IDC_FRAME_BACK:
    case IDC_FRAME_GO:
        OnFrameStep(id);
        return true;
    case IDC_FORWARD:
    case IDC_BACKWARD:
    case IDC_SLOW:
        OnSpeedMenu(id);
        return true;
    case IDC_NORMAL_RATE:
        OnNormalRate();
        return true;
    case IDC_PRE_SECTION:
    case IDC_NEXT_SECTION:
        OnSection(id == IDC_NEXT_SECTION);
        return true;
    case IDC_VIDEO_ADJUST:
        OnPicture();
        return true;
    case IDC_PICTURE:
        // The picture button captures a snapshot by passing -1 to CatchPicture.
        m_host.BarPlayer().CatchPicture(-1);
        return true;
    case IDC_WATER_MARK:
        // The watermark check is started with an empty path.
        m_host.StartWaterMarkCheck(L"");
        return true;
    case IDC_VOLUME:
        OnVolume();
        return true;
    case IDC_CUT:
        OnCut();
        return true;
    default:
        return ui::Dialog::OnCommand(id, code, control);
    }
}

LRESULT CPlayBarDlg::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_SIZE:
        // The layout is redone for the new width. The whole bar is then invalidated so the
        // stretched background and the separators are drawn again.
        LayOut(LOWORD(lp));
        Invalidate(true);
        return 0;
    case WM_ERASEBKGND:
        return OnEraseBkgnd(reinterpret_cast<HDC>(wp));
    default:
        return ui::Dialog::WindowProc(message, wp, lp);
    }
}

} // namespace kestrin
