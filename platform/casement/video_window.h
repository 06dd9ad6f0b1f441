// The video-window control: 16 panes, each a title strip with its buttons
// over a video area (a child window that the engine draws into), laid out
// for 1, 4, 6, 8, 9 or 16 panes or one pane alone, with a selection frame
// around the selected pane. Mouse input on the panes fires the events.
#pragma once

#include "platform/casement/grid_texts.h"
#include "platform/casement/pane_layout.h"
#include "platform/com/control.h"

namespace casement {

struct Pane
{
    HWND window = nullptr;
    HWND video = nullptr;
    short buttons[4] = {}; // sound, snapshot, zoom, close
    bool idle = true;
    short zoom_mode = 0;
};

class VideoWindow final : public com::Control
{
  public:
    static com::Control* Create();

  private:
    VideoWindow();
    ~VideoWindow() override;

    HWND CreateControlWindow(HWND parent, const RECT& rect) override;
    void DrawTo(HDC dc, const RECT& bounds) override;

    // Dispatch members.
    static HRESULT GetBackColor(Control& control, const com::CallArgs& args, VARIANT* result);
    static HRESULT PutBackColor(Control& control, const com::CallArgs& args, VARIANT* result);
    static HRESULT SetWindowCount(Control& control, const com::CallArgs& args, VARIANT* result);
    static HRESULT SetPaneButton(Control& control, const com::CallArgs& args, VARIANT* result);
    static HRESULT GetPaneButton(Control& control, const com::CallArgs& args, VARIANT* result);
    static HRESULT SetSinglePane(Control& control, const com::CallArgs& args, VARIANT* result);
    static HRESULT GetDisplayState(Control& control, const com::CallArgs& args, VARIANT* result);
    static HRESULT GetSelectedPane(Control& control, const com::CallArgs& args, VARIANT* result);
    static HRESULT GetPaneWindow(Control& control, const com::CallArgs& args, VARIANT* result);
    static HRESULT SetPaneIdle(Control& control, const com::CallArgs& args, VARIANT* result);
    static HRESULT SetLanguageFile(Control& control, const com::CallArgs& args, VARIANT* result);
    static HRESULT SetOption(Control& control, const com::CallArgs& args, VARIANT* result);
    static HRESULT SetZoomMode(Control& control, const com::CallArgs& args, VARIANT* result);
    static HRESULT RefreshPane(Control& control, const com::CallArgs& args, VARIANT* result);
    static HRESULT Initialise(Control& control, const com::CallArgs& args, VARIANT* result);
    static HRESULT SetFrameWidth(Control& control, const com::CallArgs& args, VARIANT* result);
    static const com::Member kMembers[];

    // Window side (grid_window.cpp).
    static LRESULT CALLBACK GridProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp);
    static LRESULT CALLBACK PaneProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp);
    static VideoWindow* FromPaneWindow(HWND hwnd, int* pane);
    static bool RegisterClasses();
    void Layout();
    void Select(int pane);
    void RepaintPane(int pane);
    RECT FrameRect(int pane) const;
    void PaintGrid(HDC dc, const RECT& client);
    void PaintStrip(int pane, HDC dc);
    void PaintVideo(int pane, HDC dc);
    // 1 + the index of the strip button at a point, 0 for none.
    int ButtonAt(int pane, int x, int y) const;
    // True when the point was on a button, whose event then fired.
    bool OnStripButton(int pane, int x, int y);
    void FireStockEvent(DISPID id);
    void OnStripMouse(int pane, UINT message, int x, int y);
    void OnVideoMouse(int pane, UINT message, int x, int y);
    void OnCommand(UINT command);
    void ShowMenu(HWND from, int x, int y);

    Pane panes_[kPaneCount];
    int count_ = 16;
    bool single_ = false;
    int selected_ = 0;
    COLORREF back_colour_ = RGB(64, 64, 64);
    int frame_width_ = 2;
    unsigned long options_ = 0;
    GridTexts texts_;
    // The zoom rectangle being dragged, in the video area's coordinates.
    int drag_pane_ = -1;
    POINT drag_from_{}, drag_to_{};
};

} // namespace casement
