// The child dialog of the main window that holds the 16-pane video grid
// (the hosted video-window control, item 1000 of template 108) and a status
// line (item 1029). It turns the control's events into calls of the player,
// the engine and the main window.
#pragma once

#include "app/core/player.h"
#include "app/core/slice_up.h"
#include "app/dialogs/video_group_owner.h"
#include "app/dialogs/videowindowctrl1.h"
#include "platform/ui/dialog.h"
#include "platform/ui/event_sink.h"

namespace kestrin {

constexpr UINT IDD_VIDEO_GROUP = 108;
constexpr int IDC_VIDEO_WINDOW = 1000;
constexpr int IDC_VIDEO_STATUS = 1029;

class CVideoGroupDlg : public ui::Dialog, public PlayerGridView
{
  public:
    CVideoGroupDlg(VideoGroupOwner* owner, CPlayer* player, CSliceUp* slice);
    ~CVideoGroupDlg() override;

    CVideowindowctrl1& VideoWindow() { return m_videoWnd; }
    void SetStatusText(const wchar_t* text) override;
    void ClearZoom(int pane) override;
    void ClearSound(int pane);

    // The control's events; panes outside 0..15 are ignored.
    void OnZoomReset();
    void OnPaneButton(int pane, int button, int state);
    void OnWindowCountChanged(int count);
    void OnZoomRect(int pane, long x1, long y1, long x2, long y2);
    void OnFullScreen();
    void OnClickVideowindowctrl1();
    void OnDblClickVideowindowctrl1();

  protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;
    bool PreTranslateMessage(MSG* msg) override;

  private:
    void OnSize(int cx, int cy);
    void ShowWholePicture(int pane);
    void ChooseThumbnail();
    // The player's port of a pane's channel; 0 when the pane shows none.
    std::uint32_t PortOfPane(int pane) const;
    bool PaneChannelOpen(int pane) const;
    void EventZoomReset(const ui::EventCall& call);
    void EventPaneButton(const ui::EventCall& call);
    void EventWindowCount(const ui::EventCall& call);
    void EventZoomRect(const ui::EventCall& call);
    void EventFullScreen(const ui::EventCall& call);
    void EventClick(const ui::EventCall& call);
    void EventDblClick(const ui::EventCall& call);

    VideoGroupOwner* m_pOwner;
    CPlayer* m_pPlayer;
    CSliceUp* m_pSlice;
    CVideowindowctrl1 m_videoWnd;
    HBRUSH m_brush;
    int m_zoomOn[16] = {};
    int m_soundOn[16] = {};
    ui::EventSinkMap m_events;
};

} // namespace kestrin
