#include "fake_track_map.h"

#include <iomanip>
#include <sstream>

namespace kestrin {

namespace {

// Degrees as the journal shows them, six decimals.
std::string Deg(double value)
{
    std::ostringstream text;
    text << std::fixed << std::setprecision(6) << value;
    return text.str();
}

} // namespace

void FakeTrackMap::DrawPoint(const std::string& id, double longitude, double latitude,
                             const std::string& icon, short centre)
{
    calls.push_back("9 " + id + " " + Deg(longitude) + " " + Deg(latitude) + " " + icon + " " +
                    std::to_string(centre));
}

void FakeTrackMap::SetMapCenter(double longitude, double latitude)
{
    calls.push_back("24 " + Deg(longitude) + " " + Deg(latitude));
}

void FakeTrackMap::SetMapZoom(short level)
{
    calls.push_back("25 " + std::to_string(level));
}

short FakeTrackMap::GetMapLevel()
{
    calls.push_back("26");
    return level;
}

void FakeTrackMap::DrawLine(const std::string& id, const std::string& points, short centre)
{
    calls.push_back(std::to_string(line_dispid_) + " " + id + " " + points + " " + std::to_string(centre));
}

void FakeTrackMap::ErrorToCorrect(double latitude, double longitude, double* corrected_latitude,
                                  double* corrected_longitude)
{
    calls.push_back("63 " + Deg(latitude) + " " + Deg(longitude));
    *corrected_latitude = latitude + correction;
    *corrected_longitude = longitude + correction;
}

void FakeTrackWindow::Set(int id, unsigned period_ms)
{
    timer_calls.push_back("set " + std::to_string(id) + " " + std::to_string(period_ms));
}

void FakeTrackWindow::Kill(int id)
{
    timer_calls.push_back("kill " + std::to_string(id));
}

} // namespace kestrin
