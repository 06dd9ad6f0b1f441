// The wrapper of the hosted video-window control: thin calls by dispatch id.
#pragma once

#include "app/core/video_window_control.h"
#include "platform/ui/control_host.h"

namespace kestrin {

class CVideowindowctrl1 : public VideoWindowControl
{
  public:
    // Binds to the host window of a dialog item.
    bool Bind(HWND dialog, int id) { return host_.Bind(dialog, id); }
    // Makes the control by its class id in code.
    bool Create(DWORD style, const RECT& rect, HWND parent, int id);
    HWND Handle() const { return host_.Handle(); }

    void SetWindowCount(int count) override;
    void SetPaneButton(int pane, int button, int state) override;
    int GetPaneButton(int pane, int button) override;
    void SetSinglePane(bool on) override;
    int GetDisplayState() override;
    int GetSelectedPane() override;
    HWND GetPaneWindow(int pane) override;
    void SetPaneIdle(int pane, bool idle) override;
    void SetZoomMode(int pane, int mode) override;
    void RefreshPane(int pane) override;
    void Repaint() override;

    // Set-up calls of the grid dialog.
    void SetLanguageFile(const wchar_t* path);
    void Initialise();
    void SetFrameWidth(short width);
    void SetOption(long id, bool on);
    void SetBackColor(unsigned long colour);

  private:
    long Call(DISPID id, ui::DispatchArgs& args);
    ui::ControlHost host_;
};

} // namespace kestrin
