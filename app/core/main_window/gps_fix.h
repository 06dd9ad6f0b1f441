// The map point of a GPS record: its words are signed 32-bit values in units
// of 1/3,600,000 degree; a latitude past 90 or a longitude past 180 wraps.
#pragma once

#include <cstdint>

namespace kestrin {

struct MapPoint
{
    double longitude, latitude;
};

double GpsWordDegrees(std::uint32_t word);
MapPoint FixToMapPoint(std::uint32_t longitude_word, std::uint32_t latitude_word);

} // namespace kestrin
