// The map window's GPS track: the points collected since the last track
// step, the redraw timer they arm, and the step that turns them into one
// line, a centred view and the car marker on the active map.
#pragma once

#include "app/dialogs/map_track/gps_pair.h"
#include "app/dialogs/map_track/track_map.h"

#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

namespace kestrin {

enum TrackTimerId : int {
    kPreviewTimer = 1,   // start-preview map, 500 ms, one tick
    kCarActiveTimer = 2, // 2000 ms
    kMapActiveTimer = 3, // 3000 ms
};

constexpr char kCarMarkerId[] = "12506";

class GpsTrack
{
  public:
    GpsTrack(TrackWindow& window, TrackTimer& timer) : window_(window), timer_(timer) {}
    GpsTrack(const GpsTrack&) = delete;
    GpsTrack& operator=(const GpsTrack&) = delete;

    void SetStartPreview(bool start_preview) { start_preview_ = start_preview; }
    bool IsStartPreview() const { return start_preview_; }

    // 1 when the point was taken (or is a duplicate of a point at -1), 0 when
    // it repeats a stored point or lies within 0.00004 degrees of the tail.
    // Any thread.
    int AddGpsPoint(double longitude, double latitude);
    int ClearGpsPoints();
    void OnTimer(int id);
    // Draws on the active map; nothing while the window is hidden.
    void DrawTrack();
    // Stores and returns prefix + heading name + suffix; a step too short
    // for a heading keeps the icon chosen before.
    std::string ChooseCarIcon(double previous_longitude, double previous_latitude, double last_longitude,
                              double last_latitude, const std::string& prefix, const std::string& suffix);

    std::vector<GPSPAIR> Points() const;
    int TimerId() const { return timer_id_; }
    const std::string& CarIcon() const { return car_icon_; }

  private:
    struct PointKey
    {
        std::uint64_t latitude, longitude;
        bool operator==(const PointKey& other) const
        {
            return latitude == other.latitude && longitude == other.longitude;
        }
    };
    struct PointKeyHash
    {
        std::size_t operator()(const PointKey& key) const;
    };
    // False for a coordinate that equals nothing (NaN).
    static bool KeyOf(double latitude, double longitude, PointKey* key);
    void ArmTimer();
    void DrawTrackVector();
    void DrawTrackWeb();
    // Steps common to both maps once the points are read: drain the list,
    // then the line, the centring and the car marker.
    void FinishStep(TrackMap& map, std::size_t count, const std::string& points, const GPSPAIR& last_stored,
                    const GPSPAIR& last, const GPSPAIR& previous, const char* icon_prefix,
                    const char* icon_suffix);

    TrackWindow& window_;
    TrackTimer& timer_;
    bool start_preview_ = false;
    int line_id_ = 0;
    std::string car_icon_;
    int timer_id_ = 0;
    mutable std::recursive_mutex lock_;
    std::list<GPSPAIR> points_; // oldest first
    // Every stored position, so a duplicate is found without a walk.
    std::unordered_set<PointKey, PointKeyHash> index_;
};

} // namespace kestrin
