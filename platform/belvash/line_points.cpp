/*
 * Reads the point text of a line into longitude and latitude pairs and derives a view from them.
 * BoundsOf gives the bounding box, Middle its centre, and FitLevel the largest zoom level at which
 * the box fits a window. Items that fail to parse are dropped without stopping the rest.
 */
#include "platform/belvash/line_points.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace belvash {

namespace {

bool ReadItem(const std::string& item, LonLat* point)
{
    const char* text = item.c_str();
    char* end = nullptr;
    const double longitude = std::strtod(text, &end);
    // The first '-' after the longitude is the separator, so "116.4--39.9" reads longitude 116.4
    // and then "-39.9" as the latitude. A leading minus on the longitude is taken by strtod.
    if (end == text || *end != '-')
        return false;
    text = end + 1;
    const double latitude = std::strtod(text, &end);
    // Any text after the latitude, or an infinite or NaN value, rejects the item.
    if (end == text || *end != '\0' || !std::isfinite(longitude) || !std::isfinite(latitude))
        return false;
    *point = {longitude, latitude};
    return true;
}

struct Bounds
{
    double west = 0, east = 0, south = 0, north = 0;
};

Bounds BoundsOf(const std::vector<LonLat>& points)
{
    Bounds box;
    if (points.empty())
        return box;
    // Seeded from the first point rather than zero, so a box wholly east of 0 does not stretch to
    // it. An empty list gives the all-zero box, whose middle is (0, 0).
    box = {points[0].longitude, points[0].longitude, points[0].latitude, points[0].latitude};
    for (const LonLat& p : points) {
        box.west = std::min(box.west, p.longitude);
        box.east = std::max(box.east, p.longitude);
        box.south = std::min(box.south, p.latitude);
        box.north = std::max(box.north, p.latitude);
    }
    return box;
}

} // namespace

std::vector<LonLat> ParseLinePoints(const std::wstring& text)
{
    std::vector<LonLat> points;
    std::string item;
    bool plain = true; // only ASCII characters in this item
    // Runs one step past the end so the last item is read without a trailing comma; "1-2,,3-x"
    // gives only (1, 2).
    for (std::size_t at = 0; at <= text.size(); ++at) {
        if (at == text.size() || text[at] == L',') {
            LonLat point;
            if (plain && !item.empty() && ReadItem(item, &point))
                points.push_back(point);
            item.clear();
            plain = true;
        } else if (text[at] > 0 && text[at] < 0x80) {
            item += static_cast<char>(text[at]);
        } else {
            plain = false;
        }
    }
    return points;
}

double PixelsPerDegree(int level)
{
    // At level 4 this is 256 * 16 / 360 ≈ 11.38 pixels per degree.
    return 256.0 * std::ldexp(1.0, level) / 360.0;
}

LonLat Middle(const std::vector<LonLat>& points)
{
    const Bounds box = BoundsOf(points);
    return {(box.west + box.east) / 2, (box.south + box.north) / 2};
}

int FitLevel(const std::vector<LonLat>& points, int width, int height)
{
    const Bounds box = BoundsOf(points);
    // Leaves a 20-pixel margin on each side, with never less than 1 pixel of room.
    const double room_x = std::max(width - 40, 1), room_y = std::max(height - 40, 1);
    // Level 0 is never tested; it is returned when no higher level fits. A 10-degree-wide box in
    // 440 pixels (room 400) needs 227.6 pixels at level 5 but 455 at level 6, so 5 is chosen when
    // the height also fits.
    for (int level = kMaxLevel; level > 0; --level) {
        const double ppd = PixelsPerDegree(level);
        if ((box.east - box.west) * ppd <= room_x && (box.north - box.south) * ppd <= room_y)
            return level;
    }
    return 0;
}

} // namespace belvash
