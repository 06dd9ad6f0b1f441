// A map, window and timer that record what the track step asks of them as
// lines like the dispatch journal's ("26", "67 id 1 points ... centre 1").
#pragma once

#include "app/dialogs/map_track/track_map.h"

#include <string>
#include <vector>

namespace kestrin {

// Implements TrackMap by recording calls instead of drawing. GetMapLevel answers from level, and
// ErrorToCorrect answers from correction.
class FakeTrackMap : public TrackMap
{
  public:
    // The id becomes the first word of every recorded DrawLine call.
    explicit FakeTrackMap(int line_dispid) : line_dispid_(line_dispid) {}
    void DrawPoint(const std::string& id, double longitude, double latitude, const std::string& icon,
                   short centre) override;
    void SetMapCenter(double longitude, double latitude) override;
    void SetMapZoom(short level) override;
    short GetMapLevel() override;
    void DrawLine(const std::string& id, const std::string& points, short centre) override;
    void ErrorToCorrect(double latitude, double longitude, double* corrected_latitude,
                        double* corrected_longitude) override;

    std::vector<std::string> calls;
    // A default of 10 means a level read triggers no zoom unless a test lowers it.
    short level = 10;
    // Added to every corrected position.
    double correction = 0;

  private:
    int line_dispid_;
};

// One object serves as both TrackWindow and TrackTimer. Its public flags set the window's answers,
// and its two maps hold the calls they receive.
class FakeTrackWindow : public TrackWindow, public TrackTimer
{
  public:
    bool IsVisible() override { return visible; }
    bool MapActiveChecked() override { return map_active; }
    int MapTrackSetting() override { return map_track; }
    bool VectorMapActive() override { return vector_active; }
    TrackMap& VectorMap() override { return vector; }
    TrackMap& WebMap() override { return web; }
    void Set(int id, unsigned period_ms) override;
    void Kill(int id) override;

    // By default the window is visible, map-active is checked and the vector map is active, so
    // drawing goes to the vector map.
    bool visible = true, map_active = true, vector_active = true;
    int map_track = 1;
    // The ids 67 and 68 become the first word of each map's recorded lines.
    FakeTrackMap vector{67}, web{68};
    std::vector<std::string> timer_calls;
};

} // namespace kestrin
