/*
 * Turns one track step into a car icon name: the sign of the latitude change picks the north or
 * south half, and the slope latitude/longitude picks the sector within it.
 */
#include "app/dialogs/map_track/car_icon.h"

#include <cmath>

namespace kestrin {

const char* CarHeadingName(double previous_longitude, double previous_latitude, double last_longitude,
                           double last_latitude)
{
    const double dlat = last_latitude - previous_latitude;
    const double dlon = last_longitude - previous_longitude;
    const double step = std::sqrt(dlat * dlat + dlon * dlon);
    // The negated tests also reject NaN, and a pure north-south step returns null here.
    if (!(std::fabs(dlon) >= 0.000001) || !(step >= 0.00003))
        return nullptr;
    if (dlat == 0)
        return dlon > 0 ? "normalcar_e" : "normalcar_w";
    const double s = dlat / dlon;
    if (dlat > 0) {
        // Example: a step of 0.0001 east and 0.0003 north gives s = 3, so the icon is north.
        if (s > 2 || s < -2)
            return "normalcar_n";
        if (s >= 0.5)
            return "normalcar_ne";
        if (s >= 0)
            return "normalcar_e";
        if (s > -0.5)
            return "normalcar_w";
        return "normalcar_nw";
    }
    if (s > 2 || s < -2)
        return "normalcar_s";
    if (s >= 0.5)
        return "normalcar_sw";
    if (s >= 0)
        return "normalcar_w";
    if (s > -0.5)
        return "normalcar_e";
    return "normalcar_se";
}

} // namespace kestrin
