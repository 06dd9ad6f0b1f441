#include "mapcontrol/model/map_vehicle.h"

namespace quillon {

std::size_t VehiclePositionsToKeep(std::int32_t follow_points, std::size_t count)
{
    if (follow_points <= 0 || count < static_cast<std::size_t>(follow_points))
        return count;
    // Example: follow points 50 with 60 positions keeps 10. Follow points 3 gives 0.6, which
    // rounds down to 0 and is raised to 1.
    const auto keep = static_cast<std::size_t>(0.2 * follow_points);
    return keep < 1 ? 1 : (keep < count ? keep : count);
}

} // namespace quillon
