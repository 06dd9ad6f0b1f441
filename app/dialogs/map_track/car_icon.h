// The car icon's heading from one step of the track: eight directions on
// slope thresholds 0.5 and 2 (about 26.6 and 63.4 degrees from east-west).
#pragma once

namespace kestrin {

// "normalcar_n" .. "normalcar_nw", or null when the step is too short or
// nearly north-south without east-west movement to tell a heading.
const char* CarHeadingName(double previous_longitude, double previous_latitude, double last_longitude,
                           double last_latitude);

} // namespace kestrin
