// The row of playback buttons below the video grid: play and pause, stop,
// sections, speeds, frame steps, picture, snapshot, watermark check, volume
// and cut. Every button works on its host's player, sections and grid; the
// bar owns the volume pop-up.
#pragma once

#include "app/controls/skin_button.h"
#include "app/dialogs/play_bar_host.h"
#include "app/dialogs/play_bar_layout.h"
#include "app/dialogs/volume_adjust_dlg.h"
#include "platform/ui/dialog.h"
#include "platform/ui/gdi.h"

namespace kestrin {

constexpr int kPlayBarButtons = 15;

class CPlayBarDlg : public ui::Dialog
{
  public:
    enum : UINT {
        IDD = 104,
    };

    explicit CPlayBarDlg(PlayBarHost& host);

    // 1: the play button shows the pause look; repaints it.
    void SetPlayState(int playing);
    void SetPlayMode(int mode) { m_playMode = mode; }
    int PlayMode() const { return m_playMode; }
    int IsPlaying() const { return m_bPlaying; }
    CxSkinButton& Button(int id);

    ui::Bitmap m_bmpBackground, m_bmpSeparator;
    int m_separatorX[2] = {};
    CxSkinButton m_buttons[kPlayBarButtons];
    CVolumeAdjustDlg m_volumeDlg;

  protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;
    bool OnCommand(int id, int code, HWND control) override;
    // Esc and Enter in the bar must not end it.
    void OnOK() override {}
    void OnCancel() override {}

  private:
    void LayOut(int width);
    BOOL OnEraseBkgnd(HDC dc);
    RECT ButtonScreenRect(int id);
    void RestoreCutSkin();
    void OnPlay();
    void OnStop();
    void OnFrameStep(int mode);
    void OnNormalRate();
    void OnSection(bool next);
    void OnSpeedMenu(int button_id);
    void OnPicture();
    void OnVolume();
    void OnCut();
    void PlaySection();
    void ShowInfo(const wchar_t* key);

    PlayBarHost& m_host;
    int m_bPlaying = 0;
    int m_playMode = 1023;
};

} // namespace kestrin
