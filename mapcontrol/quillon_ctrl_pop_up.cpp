// The control's side of the info pop-up: finding the object under a click,
// filling and placing the pop-up, keeping it over its anchor, and turning
// its link clicks into events.
#include "mapcontrol/controls/link_posts.h"
#include "mapcontrol/map_texts.h"
#include "mapcontrol/model/link_text.h"
#include "mapcontrol/quillon_ctrl.h"
#include "mapcontrol/quillon_ids.h"

#include <cwchar>
#include <optional>

namespace quillon {
namespace {

// Timer id for the anchor check. OnTimer ignores any other id, and SetTimer with this same id
// replaces a timer that is already running rather than adding a second one.
constexpr UINT_PTR kPopUpTimer = 1;
// Interval in milliseconds at which OnTimer checks whether the pop-up's anchor has moved on
// screen.
constexpr UINT kPopUpCheckMs = 100;

// The symbols of vehicle markers and vehicles; any other is a drawn point.
constexpr wchar_t kMarkerSymbol[] = L"PIN2-32.BMP";
// ShowFeatureTip compares these names with std::wstring ==, so a symbol name must match exactly,
// including letter case, to be treated as a marker or a vehicle.
constexpr wchar_t kVehicleSymbol[] = L"Car1-32.bmp";

// Parses leading decimal digits with wcstol and casts the result to short. Text with no leading
// digits gives 0, so L"3" gives 3 and L"abc" gives 0.
short NumberOf(const std::wstring& text)
{
    return static_cast<short>(std::wcstol(text.c_str(), nullptr, 10));
}

// Speed and time of a position, as a marker's pop-up shows them.
std::wstring MarkerDetails(const VehiclePosition& position)
{
    // Builds two CRLF-ended lines, each made of a translated label, two spaces and the value.
    return GetLanguageText(L"speed:") + L"  " + position.speed.Text() + L"\r\n" + GetLanguageText(L"time:") +
           L"  " + position.time.Text() + L"\r\n";
}

} // namespace

// Scans points_ linearly and takes the first point whose feature id matches. On a match it records
// the point's key in popup_object_id_, which link kind 4 later sends. With no match it returns
// false and leaves fill and the pop-up state unchanged.
bool CQuillonCtrl::FillPointTip(long feature_id, TipFill* fill)
{
    for (const auto& [id, point] : points_) {
        if (point.feature_id != feature_id)
            continue;
        popup_object_feature_ = feature_id;
        popup_object_id_ = id;
        fill->details = point.description.Text();
        fill->link_label = point.hyperlink_field.Text();
        fill->links = SplitLinks(point.hyperlink_content.Text());
        fill->mode = kPointLinks;
        return true;
    }
    return false;
}

// Searches the live vehicles first, then the playback positions in scratch_vehicle_. The title is
// set even when nothing matches. A live-vehicle marker gets details only, with no links, and
// leaves popup_object_id_ as it was.
bool CQuillonCtrl::FillMarkerTip(long feature_id, TipFill* fill)
{
    fill->title = GetLanguageText(L"Details");
    for (const auto& [device, vehicle] : vehicles_) {
        if (!vehicle->markers)
            continue;
        // The search starts at 1, so positions[0] of a live vehicle is never matched as a marker
        // here.
        for (std::size_t i = 1; i < vehicle->positions.size(); ++i) {
            if (vehicle->positions[i]->marker_feature != feature_id)
                continue;
            fill->details = MarkerDetails(*vehicle->positions[i]);
            fill->mode = kVehicleLinks;
            popup_marker_feature_ = feature_id;
            return true;
        }
    }
    // Playback markers are searched only if no live-vehicle marker matched. The index stored here
    // is what link kind 3 reports back to the host.
    const auto& points = scratch_vehicle_.positions;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (points[i]->marker_feature != feature_id)
            continue;
        popup_playback_index_ = static_cast<unsigned long>(i);
        popup_marker_feature_ = feature_id;
        fill->details = MarkerDetails(*points[i]);
        fill->link_label = GetLanguageText(L"port:");
        fill->links = ChannelLinks(scratch_vehicle_.channels);
        fill->mode = kPlaybackLinks;
        return true;
    }
    return false;
}

// Matches on the vehicle's own symbol feature and records the device key in popup_object_id_ for
// link kinds 0, 1, 2 and 4. positions must not be empty, because front() is read for the time
// line.
bool CQuillonCtrl::FillVehicleTip(long feature_id, TipFill* fill)
{
    for (const auto& [device, vehicle] : vehicles_) {
        if (vehicle->symbol.GetFeatureID() != feature_id)
            continue;
        popup_object_feature_ = feature_id;
        popup_object_id_ = device;
        fill->details = GetLanguageText(L"Driver:") + L"  " + vehicle->driver_name.Text() + L"\r\n" +
                        GetLanguageText(L"Tel:") + L"  " + vehicle->driver_phone.Text() + L"\r\n" +
                        GetLanguageText(L"Organization:") + L"  " + vehicle->organisation.Text() + L"\r\n" +
                        GetLanguageText(L"time:") + L"  " + vehicle->positions.front()->time.Text() + L"\r\n";
        fill->link_label = GetLanguageText(L"port:");
        fill->links = ChannelLinks(vehicle->channels);
        // Fields in order: area id set, area shown, track id set, track shown.
        fill->vehicle = TipVehicle{!vehicle->area_id.Text().empty(), vehicle->area_shown,
                                   !vehicle->track_id.Text().empty(), vehicle->track_shown};
        fill->mode = kVehicleLinks;
        return true;
    }
    return false;
}

// Returns silently when there is no map or Cars layer, no point can be made, nothing is hit, or no
// fill matches. Otherwise it recentres the map on the feature at the current zoom, stores the
// anchor and places the pop-up above it.
void CQuillonCtrl::ShowFeatureTip(double longitude, double latitude)
{
    CMapXLayer cars = CarsLayer();
    if (!map_ || cars.IsEmpty())
        return;
    CMapXPoint at;
    if (!at.MakeAt(longitude, latitude))
        return;
    // Searches with distance 0 and takes Item(1), the first hit, since the collection is 1-based.
    // Any further hits are ignored.
    const CMapXFeatures found = cars.SearchAtPoint(at, 0);
    if (found.GetCount() < 1)
        return;
    const CMapXFeature feature = found.Item(1);
    const std::wstring symbol = feature.GetStyle().GetSymbolBitmapName();
    TipFill fill;
    const bool vehicle = symbol == kVehicleSymbol;
    // Chooses the fill by symbol name: marker, then vehicle, then any other symbol treated as a
    // drawn point.
    const bool filled = symbol == kMarkerSymbol ? FillMarkerTip(feature.GetFeatureID(), &fill)
                        : vehicle               ? FillVehicleTip(feature.GetFeatureID(), &fill)
                                                : FillPointTip(feature.GetFeatureID(), &fill);
    if (!filled)
        return;

    double x = feature.GetCenterX(), y = feature.GetCenterY();
    map_->ZoomTo(map_->GetZoom(), x, y);
    float screen_x = 0, screen_y = 0;
    // Converts the recentred map coordinates into screen_x and screen_y. ClientToScreen then lifts
    // these client pixels to desktop pixels for placing the pop-up window.
    map_->ConvertCoord(&screen_x, &screen_y, &x, &y, 0);
    POINT screen{static_cast<LONG>(screen_x), static_cast<LONG>(screen_y)};
    ClientToScreen(Window(), &screen);
    // OnTimer converts this stored map position again and compares the result with popup_screen_.
    // Both are stored before the tip handle is checked.
    popup_longitude_ = x;
    popup_latitude_ = y;
    popup_screen_ = screen;
    fill.position = FindGeographyAt(x, y);

    CDlgToolTip& tip = page_.ToolTip();
    if (!tip.Handle())
        return;
    tip.SetInfo(fill);
    const RECT size = tip.GetWindowRect();
    // Centres the pop-up horizontally on the anchor and puts its bottom edge on the anchor. For
    // example, a 200x120 pop-up anchored at (500,400) goes to (400,280). SWP_NOSIZE keeps its
    // current size.
    tip.SetWindowPos(HWND_TOP, screen.x - (size.right - size.left) / 2, screen.y - (size.bottom - size.top),
                     0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // Only a vehicle's pop-up goes with its next report.
    tip.SetObjectId(vehicle ? popup_object_id_ : L"");
    // Starts, or restarts, the anchor check that closes the pop-up once the map moves under it.
    SetTimer(Window(), kPopUpTimer, kPopUpCheckMs, nullptr);
}

// On each tick it keeps the timer only while the pop-up is visible and its anchor stays on the
// same pixel. If the anchor moved, the pop-up is hidden. If the pop-up is hidden or there is no
// map, the timer is killed.
void CQuillonCtrl::OnTimer(UINT_PTR id)
{
    if (id != kPopUpTimer)
        return;
    CDlgToolTip& tip = page_.ToolTip();
    if (tip.Handle() && tip.IsWindowVisible() && map_) {
        float screen_x = 0, screen_y = 0;
        double x = popup_longitude_, y = popup_latitude_;
        try {
            map_->ConvertCoord(&screen_x, &screen_y, &x, &y, 0);
        } catch (...) {
            // The anchor cannot be followed: the pop-up and its timer go,
            // so that the failure is reported once.
            HideToolTip();
            KillTimer(Window(), kPopUpTimer);
            // Rethrows after the cleanup, so the exception still reaches the caller of OnTimer.
            throw;
        }
        POINT screen{static_cast<LONG>(screen_x), static_cast<LONG>(screen_y)};
        ClientToScreen(Window(), &screen);
        // The comparison is exact, so even a one-pixel pan or any zoom change closes the pop-up.
        if (screen.x == popup_screen_.x && screen.y == popup_screen_.y)
            return;
        HideToolTip();
    }
    KillTimer(Window(), kPopUpTimer);
}

void CQuillonCtrl::OnTipLinkMessage(HWND hwnd, WPARAM wp, LPARAM lp)
{
    // Ignores messages that TakeTipLink does not turn into link texts.
    const std::optional<TipLinkTexts> texts = TakeTipLink(hwnd, kTipLinkMessage, wp, lp);
    if (!texts)
        return;
    const std::wstring& link_text = texts->shown;
    // The link's number selects the event. An empty link gives -1, which falls to default. A
    // non-empty link without leading digits parses as 0, the track request.
    const short kind = texts->link.empty() ? -1 : NumberOf(texts->link);
    com::EventArgs args;
    switch (kind) {
    case 2:
        // Video link: sends the vehicle's device key and the channel number taken from the shown
        // link text.
        args.Bstr(popup_object_id_.c_str()).I2(NumberOf(link_text));
        FireEvent(kOnGMVehiclevideolink, args);
        break;
    case 3:
        // Playback video: sends the position index stored by FillMarkerTip and the channel number.
        args.UI4(popup_playback_index_).I2(NumberOf(link_text));
        FireEvent(kOnGMVehiclePlaybackvideo, args);
        break;
    case 4:
        // Hyperlink: sends the stored object key and the shown text unchanged.
        args.Bstr(popup_object_id_.c_str()).Bstr(link_text.c_str());
        FireEvent(kOnGMHyperlinkclick, args);
        break;
    case 0:
    case 1:
        // A vehicle removed since the pop-up was shown asks for nothing.
        if (const Vehicle* vehicle = FindVehicle(popup_object_id_)) {
            // Kind 0 requests the vehicle's track by track_id; kind 1 requests its area by
            // area_id.
            const bool track = kind == 0;
            args.Bstr(track ? vehicle->track_id.Text().c_str() : vehicle->area_id.Text().c_str());
            FireEvent(track ? kOnGMVehiclerequesttrack : kOnGMVehiclerequestarea, args);
        }
        break;
    // Any other number fires no event.
    default:
        break;
    }
}

} // namespace quillon
