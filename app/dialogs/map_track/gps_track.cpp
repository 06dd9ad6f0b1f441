/*
 * Keeps the GPS points gathered between redraws and turns them into one map step. AddGpsPoint
 * filters and stores points under the lock and arms the redraw timer. OnTimer calls DrawTrack,
 * which reads the points for the active map; FinishStep then drains the list, keeps the last point
 * as the next line's start, and draws the line, the centring and the car marker.
 */
#include "app/dialogs/map_track/gps_track.h"

#include "app/dialogs/map_track/car_icon.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace kestrin {

namespace {

constexpr double kMinimumStep = 0.00004;
constexpr short kTrackZoom = 8;
constexpr short kSmallestFollowLevel = 6;

void AppendPoint(std::string& text, const GPSPAIR& point)
{
    char item[80];
    // Longitude comes first, joined by '-': 116.4, 39.9 becomes "116.400000-39.900000,".
    std::snprintf(item, sizeof item, "%06f-%06f,", point.longitude, point.latitude);
    text += item;
}

std::uint64_t BitsOf(double value)
{
    // Comparing equal to 0 turns -0 into +0, so both give the same key bits.
    if (value == 0)
        value = 0; // -0 equals +0
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

std::size_t GpsTrack::PointKeyHash::operator()(const PointKey& key) const
{
    // Unsigned multiplication wraps, mixing the latitude bits before the XOR with the longitude
    // bits.
    return std::hash<std::uint64_t>()(key.latitude * 0x9E3779B97F4A7C15ull ^ key.longitude);
}

bool GpsTrack::KeyOf(double latitude, double longitude, PointKey* key)
{
    if (std::isnan(latitude) || std::isnan(longitude))
        return false;
    *key = {BitsOf(latitude), BitsOf(longitude)};
    return true;
}

int GpsTrack::AddGpsPoint(double longitude, double latitude)
{
    {
        std::lock_guard<std::recursive_mutex> hold(lock_);
        PointKey key{};
        const bool comparable = KeyOf(latitude, longitude, &key);
        // NaN coordinates are neither indexed nor found, and the distance test with NaN is false,
        // so such points are stored.
        const bool duplicate = comparable && index_.count(key) != 0;
        if (!points_.empty()) {
            // A duplicate is compared with itself at distance 0 and returns 0, unless a coordinate
            // is -1, which skips the test and returns 1 without storing.
            const double compared_latitude = duplicate ? latitude : points_.back().latitude;
            const double compared_longitude = duplicate ? longitude : points_.back().longitude;
            if (compared_latitude != -1 && compared_longitude != -1) {
                const double dlon = longitude - compared_longitude, dlat = latitude - compared_latitude;
                if (std::sqrt(dlon * dlon + dlat * dlat) < kMinimumStep)
                    return 0;
            }
        }
        if (!duplicate) {
            points_.push_back({0, latitude, longitude});
            if (comparable)
                index_.insert(key);
        }
    }
    // The timer is armed after the lock is released, so the window's timer calls run without
    // holding it.
    ArmTimer();
    return 1;
}

void GpsTrack::ArmTimer()
{
    if (start_preview_) {
        window_.VectorMap().SetMapZoom(kTrackZoom);
        timer_.Set(kPreviewTimer, 500);
        timer_id_ = kPreviewTimer;
        return;
    }
    const bool follow = window_.MapActiveChecked();
    const int wanted = follow ? kMapActiveTimer : kCarActiveTimer;
    // The running timer is kept; switching the radio to MapActive kills timer 2 and starts timer 3
    // at 3000 ms on the next point.
    if (timer_id_ == wanted)
        return;
    if (timer_id_ != 0)
        timer_.Kill(timer_id_);
    timer_.Set(wanted, follow ? 3000 : 2000);
    timer_id_ = wanted;
}

int GpsTrack::ClearGpsPoints()
{
    std::lock_guard<std::recursive_mutex> hold(lock_);
    points_.clear();
    index_.clear();
    return 0;
}

std::vector<GPSPAIR> GpsTrack::Points() const
{
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return std::vector<GPSPAIR>(points_.begin(), points_.end());
}

void GpsTrack::OnTimer(int id)
{
    if (id == kCarActiveTimer || id == kMapActiveTimer)
        DrawTrack();
    // In preview every tick draws and then kills the timer, so the preview draws once per arming.
    if (start_preview_) {
        DrawTrack();
        if (timer_id_ != 0)
            timer_.Kill(timer_id_);
        timer_id_ = 0;
    }
}

void GpsTrack::DrawTrack()
{
    // While the window is hidden the list is not drained, and points keep gathering until a
    // visible tick.
    if (!window_.IsVisible())
        return;
    if (window_.VectorMapActive())
        DrawTrackVector();
    else
        DrawTrackWeb();
}

void GpsTrack::DrawTrackVector()
{
    std::string text;
    GPSPAIR last{}, previous{};
    std::size_t count;
    {
        std::lock_guard<std::recursive_mutex> hold(lock_);
        count = points_.size();
        // On the vector map the newest point comes first in the text; the web line runs oldest
        // first.
        for (auto point = points_.rbegin(); point != points_.rend(); ++point)
            AppendPoint(text, *point);
        if (count > 0)
            last = points_.back();
        if (count > 1)
            previous = *std::prev(points_.end(), 2);
    }
    FinishStep(window_.VectorMap(), count, text, last, last, previous, "", ".BMP");
}

void GpsTrack::DrawTrackWeb()
{
    TrackMap& map = window_.WebMap();
    const std::vector<GPSPAIR> stored = Points();
    std::string text;
    GPSPAIR corrected{}, previous{};
    for (const GPSPAIR& point : stored) {
        previous = corrected;
        corrected = point;
        // corrected starts as a copy of the point, so a map that writes nothing leaves the raw
        // coordinates.
        map.ErrorToCorrect(point.latitude, point.longitude, &corrected.latitude, &corrected.longitude);
        AppendPoint(text, corrected);
    }
    const GPSPAIR last_stored = stored.empty() ? GPSPAIR{} : stored.back();
    // The raw last point, not the corrected one, is passed, so the next line restarts from stored
    // coordinates.
    FinishStep(map, stored.size(), text, last_stored, corrected, previous, "images\\common\\", ".gif");
}

void GpsTrack::FinishStep(TrackMap& map, std::size_t count, const std::string& points,
                          const GPSPAIR& last_stored, const GPSPAIR& last, const GPSPAIR& previous,
                          const char* icon_prefix, const char* icon_suffix)
{
    // Without any point there is no car to show.
    if (count == 0 || (count < 2 && !start_preview_))
        return;
    // Fewer than two points outside preview stay stored for the next tick; otherwise the list is
    // drained, and outside preview the raw last point goes back in, which also re-arms the timer.
    ClearGpsPoints();
    if (!start_preview_)
        AddGpsPoint(last_stored.longitude, last_stored.latitude); // the next line starts here
    const bool follow = window_.MapActiveChecked();
    if (window_.MapTrackSetting() != 0 && count > 1) {
        // Each line takes a new id from line_id_, so the lines of earlier steps keep separate ids.
        const std::string id = std::to_string(line_id_++);
        short centre = 0;
        if (follow) {
            // Following zooms to 8 only below level 6: level 4 becomes 8, while 7 is kept.
            if (map.GetMapLevel() < kSmallestFollowLevel)
                map.SetMapZoom(kTrackZoom);
            centre = 1;
        }
        map.DrawLine(id, points, centre);
    } else if (follow || start_preview_) {
        map.SetMapCenter(last.longitude, last.latitude);
    }
    const std::string icon = ChooseCarIcon(previous.longitude, previous.latitude, last.longitude,
                                           last.latitude, icon_prefix, icon_suffix);
    map.DrawPoint(kCarMarkerId, last.longitude, last.latitude, icon, 0);
}

std::string GpsTrack::ChooseCarIcon(double previous_longitude, double previous_latitude,
                                    double last_longitude, double last_latitude, const std::string& prefix,
                                    const std::string& suffix)
{
    const char* name = CarHeadingName(previous_longitude, previous_latitude, last_longitude, last_latitude);
    // A null name keeps the previous icon; the very first call gets plain "normalcar", e.g.
    // "normalcar.BMP" on the vector map.
    if (name)
        car_icon_ = prefix + name + suffix;
    else if (car_icon_.empty())
        car_icon_ = prefix + "normalcar" + suffix;
    return car_icon_;
}

} // namespace kestrin
