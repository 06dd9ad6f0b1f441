// How far a followed vehicle's history is trimmed.
#include "mapcontrol/model/map_vehicle.h"

#include <gtest/gtest.h>

namespace {

struct TrimCase
{
    const char* what;
    std::int32_t follow_points;
    std::size_t count;
    std::size_t keep;
};

TEST(MapVehicle, TheHistoryIsTrimmedToAFifthOnceItReachesTheFollowPoints)
{
    // Once count reaches follow_points, follow_points / 5 is kept, truncated but never below 1: 50
    // keeps 10, 12 keeps 2, 4 keeps 0 raised to 1. A count past the limit trims as well (1 with 3
    // keeps 1). Zero or negative never trims and returns count.
    const TrimCase cases[] = {
        {"default, the 50th entry", 50, 50, 10},     {"default, not yet", 50, 49, 49},
        {"a fifth is cut towards zero", 12, 12, 2},  {"below five keeps the current position only", 4, 4, 1},
        {"one keeps the current position", 1, 3, 1}, {"zero never trims", 0, 7, 7},
        {"negative never trims", -5, 7, 7},          {"one entry stays", 1, 1, 1},
    };
    for (const TrimCase& c : cases)
        EXPECT_EQ(quillon::VehiclePositionsToKeep(c.follow_points, c.count), c.keep) << c.what;
}

} // namespace
