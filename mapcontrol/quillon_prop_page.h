// The map host page: the child dialog (template 201) that fills the control
// and hosts the MapX map as child 300, the navigation buttons, the zoom
// slider, the status text and the info pop-up. It keeps the zoom level,
// defines the custom map tools and turns the map's events into the
// control's.
#pragma once

#include "mapcontrol/controls/bitmap_slider.h"
#include "mapcontrol/controls/static_ex.h"
#include "mapcontrol/dlg_tool_tip.h"
#include "mapcontrol/mapx/map_x.h"
#include "mapcontrol/model/zoom_levels.h"
#include "platform/com/control.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/event_sink.h"

#include <optional>
#include <string>

namespace quillon {

class CQuillonCtrl;

// The custom map tools, and MapX's own neutral tool.
enum MapTool : short {
    kToolDrawPoint = 1,
    kToolPointFrameSelect = 4,
    kToolVehicleFrameSelect = 5,
    kToolClosedTrail = 6,
    kToolOpenTrail = 7,
    kToolObjectClick = 8,
    kToolMeasureDistance = 9,
    kToolMeasureArea = 10,
    kToolFrameZoom = 11,
    kToolSimulateTrack = 12,
    kNeutralTool = 1001,
};

class CQuillonPropPage final : public ui::Dialog
{
  public:
    CQuillonPropPage();

    // The control whose events the page fires and whose state it reads.
    void SetOwner(CQuillonCtrl* owner) { owner_ = owner; }
    CMapX& Map() { return map_; }
    // Set once MapX exists and the tools are defined.
    bool Ready() const { return ready_; }
    CDlgToolTip& ToolTip() { return tool_tip_; }
    CStaticEx& StatusText() { return status_text_; }
    ZoomLevels& Zoom() { return zoom_; }
    void SetInitialCentre(double x, double y)
    {
        initial_centre_x_ = x;
        initial_centre_y_ = y;
    }
    void SetHostToolPending(bool pending) { host_tool_pending_ = pending; }
    const std::wstring& TrailText() const { return trail_text_; }
    bool Simulating() const { return simulate_; }
    void SetSimulating(bool on) { simulate_ = on; }

    // Brings the map's zoom width, the Cars layer and the slider to the
    // zoom level; also the handler of the map's view change.
    void ApplyZoomLevel();

  private:
    BOOL OnInitDialog() override;
    // Every message runs with the control held: a command, the slider or a
    // map event it raises may end in the host letting go of the control,
    // and so of this page.
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;
    LRESULT OnMessage(UINT message, WPARAM wp, LPARAM lp);
    // Keeps the control, and the page with it, for the caller's scope.
    std::optional<com::Control::Hold> HoldOwner() const;
    bool OnCommand(int id, int code, HWND control) override;
    void OnSize(int width, int height);
    void CreateStatusText(const RECT& client);
    void CreateSlider(const RECT& client);
    void CreateButtons(const RECT& client);
    void DefineTools();

    // Map events (quillon_page_events.cpp), each run by Held, which keeps
    // the control for the handler's whole run.
    template <void (CQuillonPropPage::*Handler)(const ui::EventCall&)> void Held(const ui::EventCall& call);
    void OnMapViewChanged(const ui::EventCall& call);
    void OnMapToolUsed(const ui::EventCall& call);
    void OnMapPolyToolUsed(const ui::EventCall& call);
    void OnMapMouseWheel(const ui::EventCall& call);
    void OnMapClick(const ui::EventCall& call);
    void OnMapDblClick(const ui::EventCall& call);
    void OnMapMouseUp(const ui::EventCall& call);
    void OnMapMouseMove(const ui::EventCall& call);
    // The end of trail drawing: closes a closed trail unless cancelled,
    // ends the drawing and then reports the text (empty when cancelled).
    void EndTrail(long tool, bool cancelled);
    void ShowStatus(const std::wstring& text);
    static const ui::EventSinkEntry<CQuillonPropPage> kMapEvents[8];

    CQuillonCtrl* owner_ = nullptr;
    bool simulate_ = false;
    ZoomLevels zoom_;
    double initial_centre_x_ = 0;
    double initial_centre_y_ = 0;
    CDlgToolTip tool_tip_;
    bool host_tool_pending_ = false;
    std::wstring trail_text_;
    bool ready_ = false;
    CMapX map_;
    CStaticEx status_text_;
    ui::Font status_font_;
    ui::Button buttons_[7];
    CBitmapSlider slider_;
    ui::Bitmap button_bitmaps_[7];
    ui::EventSinkMap map_events_;
};

} // namespace quillon
