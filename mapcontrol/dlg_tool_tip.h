// The info pop-up: a borderless card cut out of bitmap 205 with a title,
// details, a line of links, a line of area and track links for a vehicle,
// the position and a close button. Link clicks are posted to the control.
#pragma once

#include "mapcontrol/bitmap_dialog.h"
#include "mapcontrol/controls/hyperlink_static.h"
#include "mapcontrol/controls/skin_button.h"

#include <optional>
#include <string>
#include <vector>

namespace quillon {

// The message of the pop-up's link clicks: wParam the shown text, lParam
// the kind, as link_posts.h posts and takes them.
constexpr UINT kTipLinkMessage = 0x47B;

enum TipLinkMode {
    kPlaybackLinks = 0, // kind "3"
    kVehicleLinks = 1,  // kind "2"
    kPointLinks = 2,    // kind "4"
};

// What a vehicle adds: links that show or hide its area and planned track.
struct TipVehicle
{
    bool has_area = false;
    bool area_shown = false;
    bool has_track = false;
    bool track_shown = false;
};

struct TipFill
{
    std::wstring title;
    std::wstring details; // lines ending in "\r\n"
    std::wstring link_label;
    std::vector<std::wstring> links;
    std::wstring position;
    std::optional<TipVehicle> vehicle;
    TipLinkMode mode = kPointLinks;
};

class CDlgToolTip final : public CBitmapDialog
{
  public:
    CDlgToolTip();

    // The link lines post their clicks to target.
    void SetLinkTarget(HWND target);
    void SetInfo(const TipFill& fill);
    const std::wstring& ObjectId() const { return object_id_; }
    void SetObjectId(const std::wstring& id) { object_id_ = id; }
    CHyperlinkStatic& LinkLine() { return link_line_; }
    CHyperlinkStatic& AreaTrackLine() { return area_track_line_; }

  protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;

  private:
    CHyperlinkStatic link_line_;
    CHyperlinkStatic area_track_line_;
    CxSkinButton close_button_;
    std::wstring object_id_;
};

} // namespace quillon
