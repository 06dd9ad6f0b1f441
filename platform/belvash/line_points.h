// The point text of a line, items "<longitude>-<latitude>," as the map
// window writes them with "%06f-%06f,"; a southern latitude gives
// "lon--lat,". Portable.
#pragma once

#include <string>
#include <vector>

namespace belvash {

struct LonLat
{
    double longitude, latitude;
};

// The items that read as two finite numbers; others are skipped.
std::vector<LonLat> ParseLinePoints(const std::wstring& text);

// A plain view: a centre and a zoom level of 256 << level pixels around
// the world, with equal scale on both axes.
struct MapView
{
    double longitude = 0, latitude = 0;
    int level = 4;
};

constexpr int kMaxLevel = 18;

double PixelsPerDegree(int level);
// The largest level at which the points fit width x height with a margin;
// 0 when nothing fits.
int FitLevel(const std::vector<LonLat>& points, int width, int height);
// The middle of the points' bounding box.
LonLat Middle(const std::vector<LonLat>& points);

} // namespace belvash
