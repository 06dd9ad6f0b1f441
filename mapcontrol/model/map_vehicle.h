// What the control keeps per live vehicle: its texts, its symbol, its
// positions (current first, then the history, newest first), and its
// planned area and track with their monitored states.
#pragma once

#include "mapcontrol/model/fixed_text.h"
#include "mapcontrol/model/lng_lat.h"
#include "mapcontrol/model/monitoring.h"
#include "mapcontrol/model/vehicle_position.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace quillon {

// Feature is the map's reference to the symbol, empty until it is drawn.
// The record owns its positions; it is moved, never copied, so each
// position is freed exactly once.
template <class Feature> struct MapVehicle_Control
{
    MapVehicle_Control() = default;
    MapVehicle_Control(const MapVehicle_Control&) = delete;
    MapVehicle_Control& operator=(const MapVehicle_Control&) = delete;

    FixedText<100> device_id;
    FixedText<20> device_name;
    FixedText<20> driver_id;
    FixedText<20> driver_name;
    FixedText<20> driver_phone;
    FixedText<100> organisation;
    FixedText<100> description;
    std::uint8_t channels = 0;
    Feature symbol{};
    bool follow = false;
    bool track_line = false;
    bool markers = false;
    std::vector<std::unique_ptr<VehiclePosition>> positions;
    FixedText<100> area_id;
    FixedText<100> area_name;
    bool area_shown = false;
    std::vector<LngLat> area_points;
    MonitoredState area_state;
    FixedText<100> track_id;
    FixedText<100> track_name;
    bool track_shown = false;
    std::vector<LngLat> track_points;
    MonitoredState track_state;
};

// How many positions a followed vehicle keeps once its list holds count:
// a fifth of the follow-points number, never fewer than the current one.
// A follow-points number of 0 or below never trims (count comes back), and
// a list shorter than the follow-points number is not trimmed yet.
std::size_t VehiclePositionsToKeep(std::int32_t follow_points, std::size_t count);

} // namespace quillon
