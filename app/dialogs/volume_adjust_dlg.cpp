/*
 * Runs the volume pop-up: OnInitDialog creates a vertical 0..100 slider centred in the client.
 * Each move reaches OnSliderMoved, which converts the position with VolumeFromPosition and sets
 * the result on the player and on every channel port. WM_PAINT is handled here only to fill the
 * background.
 */
#include "app/dialogs/volume_adjust_dlg.h"

#include "app/core/app_messages.h"
#include "app/core/player.h"
#include "app/dialogs/volume_adjust_level.h"
#include "engine/core/api/play_api.h"
#include "platform/ui/window_class.h"

namespace kestrin {

namespace {

constexpr int kWidth = 25, kHeight = 85;
constexpr int kSliderWidth = 18, kSliderHeight = 80;
// 40 on the 0..100 scale converts to 26214.
constexpr int kStartPosition = 40;
// Cells of the vertical strip 281: thumbs normal, hover, pressed, disabled;
// the caps; the fill before and after the thumb.
const RECT kVolumeSliderCells[8] = {{0, 0, 18, 8},   {0, 8, 18, 16},  {0, 16, 18, 24}, {0, 24, 18, 32},
                                    {0, 32, 18, 36}, {0, 36, 18, 40}, {0, 40, 18, 41}, {0, 41, 18, 42}};
constexpr UINT kVolumeSliderStrip = 281;

} // namespace

CVolumeAdjustDlg::CVolumeAdjustDlg() : CPopUpDlg(IDD)
{
}

BOOL CVolumeAdjustDlg::OnInitDialog()
{
    CPopUpDlg::OnInitDialog();
    SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ModifyStyle(0, WS_CLIPCHILDREN);
    if (!m_slider.CreateEx(WS_EX_TOOLWINDOW, ui::RegisterPlainClass(0), L"",
                           WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP,
                           RECT{0, 0, kSliderWidth, kSliderHeight}, Handle(), IDC_VOLUME_SLIDER))
        return FALSE;
    m_slider.SetBitmaps(kVolumeSliderCells, kVolumeSliderStrip);
    m_slider.m_nMin = 0;
    m_slider.m_nMax = 100;
    m_slider.SetPos(kStartPosition);
    // Assigned rather than combined, so the slider has only these three style flags.
    m_slider.m_nStyle = kSliderShowsThumb | kSliderVertical | kSliderJumps;
    WM_SLIDER_POSCHANGED = kSliderPosChangedMessage;
    // Centres the slider: a 25 by 85 client puts it at (3, 2).
    const RECT client = GetClientRect();
    m_slider.MoveWindow((client.right - kSliderWidth) / 2, (client.bottom - kSliderHeight) / 2, kSliderWidth,
                        kSliderHeight);
    return TRUE;
}

void CVolumeAdjustDlg::OnPaint()
{
    ui::PaintDc dc(Handle());
    dc.FillRect(GetClientRect(), m_brush);
}

// Every port gets the volume, playing or not, so a channel that starts
// later sounds the same.
void CVolumeAdjustDlg::OnSliderMoved(HWND, int position)
{
    const std::uint16_t volume = VolumeFromPosition(position);
    // Without a player only the ports are set; the ports run from PORT_CHANNEL_BASE up to, but not
    // including, PORT_CHANNEL_BASE plus kPlayerChannels.
    if (m_pPlayer)
        m_pPlayer->SetVolume(volume);
    for (std::uint32_t port = PORT_CHANNEL_BASE; port < PORT_CHANNEL_BASE + kPlayerChannels; ++port)
        PLAY_SetVolume(port, volume);
}

LRESULT CVolumeAdjustDlg::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    if (message == WM_PAINT) {
        OnPaint();
        return 0;
    }
    return CPopUpDlg::WindowProc(message, wp, lp);
}

} // namespace kestrin
