// The vector-map control: the GM dispatch interface over the MapX map that
// its map host page holds. The page covers the whole control; the control
// itself draws nothing.
#pragma once

#include "mapcontrol/mapx/map_x.h"
#include "mapcontrol/model/map_records.h"
#include "mapcontrol/object_safety.h"
#include "mapcontrol/quillon_prop_page.h"
#include "platform/com/control.h"

#include <map>
#include <string>

namespace quillon {

class CQuillonCtrl final : public com::Control
{
  public:
    static com::Control* Create();

    // The map once the page made it, else null: map calls then do nothing.
    CMapX* Map() const { return map_; }
    CQuillonPropPage& Page() { return page_; }
    // The in-memory layer of vehicles and drawn points, or none.
    CMapXLayer CarsLayer() const;
    long PointShowLevel() const { return point_show_level_; }
    // The info pop-up for the object of the Cars layer at the position.
    void ShowFeatureTip(double longitude, double latitude);

  private:
    CQuillonCtrl();
    ~CQuillonCtrl() override;

    HWND CreateControlWindow(HWND parent, const RECT& rect) override;
    IObjectSafety* ObjectSafety() override { return &safety_; }
    com::PageList PropertyPages() const override;

    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp);
    int OnCreate(HWND hwnd);
    void OnSize(int width, int height);
    // Takes the two heap texts of a pop-up link click.
    void OnTipLinkMessage(wchar_t* link, wchar_t* kind);
    // Keeps the pop-up while its anchor stays where it was shown.
    void OnTimer(UINT_PTR id);
    bool FillPointTip(long feature_id, TipFill* fill);

    // Dispatch members (quillon_members.cpp): each answers its result or,
    // until its behaviour is there, its default.
    static const com::Member kMembers[];
    static const std::size_t kMemberCount;
    template <DISPID Id>
    static HRESULT Answer(com::Control& control, const com::CallArgs& args, VARIANT* result);
    HRESULT Run(DISPID id, const com::CallArgs& args, VARIANT* result);

    XObjectSafety safety_;
    long follow_points_ = 50;
    long track_distance_ = 100; // metres
    POINT popup_screen_{0, 0};
    double popup_longitude_ = 0;
    double popup_latitude_ = 0;
    long popup_object_feature_ = 0;
    long popup_marker_feature_ = 0;
    unsigned long popup_playback_index_ = 0;
    unsigned long playback_index_ = 0;
    std::wstring popup_object_id_;
    CQuillonPropPage page_;
    CMapX* map_ = nullptr;
    // Cars, the dataset made from Cars, Tracks, (empty), Trails, (empty).
    MapxObject layer_holders_[6];
    std::map<std::wstring, MapPointRecord<CMapXFeature>> points_;
    long point_show_level_ = 0;
};

} // namespace quillon
