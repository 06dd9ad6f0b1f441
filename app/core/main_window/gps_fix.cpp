/*
 * Turns GPS record words into degrees, and FixToMapPoint folds a latitude above 90 or a longitude
 * above 180 back into range.
 */
#include "app/core/main_window/gps_fix.h"

namespace kestrin {

namespace {
constexpr double kWordsPerDegree = 3600000.0;
} // namespace

double GpsWordDegrees(std::uint32_t word)
{
    // For example, a word of 180,000,000 gives 50 degrees.
    return static_cast<std::int32_t>(word) / kWordsPerDegree;
}

MapPoint FixToMapPoint(std::uint32_t longitude_word, std::uint32_t latitude_word)
{
    MapPoint point{GpsWordDegrees(longitude_word), GpsWordDegrees(latitude_word)};
    if (point.latitude > 90)
        point.latitude -= 180;
    if (point.longitude > 180)
        point.longitude -= 360;
    return point;
}

} // namespace kestrin
