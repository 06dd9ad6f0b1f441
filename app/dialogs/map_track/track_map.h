// What the track step asks of one map control and of its window, so the
// track rules run without windows (tests give fakes).
#pragma once

#include <string>

namespace kestrin {

// The map calls of the track step; results are ignored, as the map window
// checks none.
class TrackMap
{
  public:
    virtual ~TrackMap() = default;
    // The car marker: empty name, description and links.
    virtual void DrawPoint(const std::string& id, double longitude, double latitude, const std::string& icon,
                           short centre) = 0;
    virtual void SetMapCenter(double longitude, double latitude) = 0;
    virtual void SetMapZoom(short level) = 0;
    // The current zoom level (0 when the map gives none).
    virtual short GetMapLevel() = 0;
    // One line under a new id with an empty name; points "lon-lat," items.
    virtual void DrawLine(const std::string& id, const std::string& points, short centre) = 0;
    // The web map's offset correction; the outputs keep their values when
    // the map writes nothing.
    virtual void ErrorToCorrect(double latitude, double longitude, double* corrected_latitude,
                                double* corrected_longitude) = 0;
};

class TrackWindow
{
  public:
    virtual ~TrackWindow() = default;
    virtual bool IsVisible() = 0;
    // The "MapActive" radio button: the map follows the car.
    virtual bool MapActiveChecked() = 0;
    // [Map] map_track: 0 shows only the car marker.
    virtual int MapTrackSetting() = 0;
    virtual bool VectorMapActive() = 0;
    virtual TrackMap& VectorMap() = 0;
    virtual TrackMap& WebMap() = 0;
};

// The window's redraw timer.
class TrackTimer
{
  public:
    virtual ~TrackTimer() = default;
    virtual void Set(int id, unsigned period_ms) = 0;
    virtual void Kill(int id) = 0;
};

} // namespace kestrin
