// What the player and the grid dialog call of the video-window control:
// its 16 panes by dispatch id. Panes are 0..15; pane buttons 1 sound,
// 2 snapshot, 5 zoom, 7 close.
#pragma once

#include <windows.h>

namespace kestrin {

enum PaneButtonId : int {
    kPaneSoundButton = 1,
    kPaneSnapshotButton = 2,
    kPaneZoomButton = 5,
    kPaneCloseButton = 7,
};

class VideoWindowControl
{
  public:
    virtual ~VideoWindowControl() = default;
    virtual void SetWindowCount(int count) = 0;                      // 10
    virtual void SetPaneButton(int pane, int button, int state) = 0; // 14
    virtual int GetPaneButton(int pane, int button) = 0;             // 15
    virtual void SetSinglePane(bool on) = 0;                         // 16
    virtual int GetDisplayState() = 0;                               // 17
    virtual int GetSelectedPane() = 0;                               // 18
    virtual HWND GetPaneWindow(int pane) = 0;                        // 20
    virtual void SetPaneIdle(int pane, bool idle) = 0;               // 21
    virtual void SetZoomMode(int pane, int mode) = 0;                // 28
    virtual void RefreshPane(int pane) = 0;                          // 30
    // Repaints the whole control.
    virtual void Repaint() = 0;
};

// The grid dialog's side of the player: its status line and zoom flags.
class PlayerGridView
{
  public:
    virtual ~PlayerGridView() = default;
    virtual void SetStatusText(const wchar_t* text) = 0;
    virtual void ClearZoom(int pane) = 0;
};

} // namespace kestrin
