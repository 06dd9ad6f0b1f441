/*
 * Each fake map and timer call is turned into one text line and appended to a public vector, so a
 * test can compare a whole call sequence at once. The map calls start with a fixed code: 9 to draw
 * a point, 24 to centre, 25 to zoom, 26 to read the level and 63 to correct a position. A line
 * starts with the dispatch id given to the constructor. Timer calls go to a separate list on the
 * window.
 */
#include "fake_track_map.h"

#include <cstdarg>
#include <cstdio>

namespace kestrin {

namespace {

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Output is cut to fit the 512-byte buffer. The format attribute lets the compiler check the
// arguments against the printf-style format.
std::string Format(const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

} // namespace

void FakeTrackMap::DrawPoint(const std::string& id, double longitude, double latitude,
                             const std::string& icon, short centre)
{
    // Coordinates are printed with six decimals, so tests compare rounded text rather than exact
    // doubles.
    calls.push_back(Format("9 %s %.6f %.6f %s %d", id.c_str(), longitude, latitude, icon.c_str(), centre));
}

void FakeTrackMap::SetMapCenter(double longitude, double latitude)
{
    calls.push_back(Format("24 %.6f %.6f", longitude, latitude));
}

void FakeTrackMap::SetMapZoom(short level)
{
    calls.push_back(Format("25 %d", level));
}

short FakeTrackMap::GetMapLevel()
{
    // The read is recorded too, so tests can see it come before a zoom or line.
    calls.push_back("26");
    return level;
}

void FakeTrackMap::DrawLine(const std::string& id, const std::string& points, short centre)
{
    // The line's code is this map's own id, so a line on the vector map (67) can be told from one
    // on the web map (68).
    calls.push_back(Format("%d %s %s %d", line_dispid_, id.c_str(), points.c_str(), centre));
}

void FakeTrackMap::ErrorToCorrect(double latitude, double longitude, double* corrected_latitude,
                                  double* corrected_longitude)
{
    // The arguments are recorded latitude first, as received, before both outputs are shifted by
    // the same correction.
    calls.push_back(Format("63 %.6f %.6f", latitude, longitude));
    *corrected_latitude = latitude + correction;
    *corrected_longitude = longitude + correction;
}

void FakeTrackWindow::Set(int id, unsigned period_ms)
{
    timer_calls.push_back(Format("set %d %u", id, period_ms));
}

void FakeTrackWindow::Kill(int id)
{
    timer_calls.push_back(Format("kill %d", id));
}

} // namespace kestrin
