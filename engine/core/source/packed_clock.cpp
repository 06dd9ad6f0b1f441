/*
 * Unpacks packed times into riri::DateTime and leaves the calendar arithmetic to it, so
 * differences and additions follow DateTime's rules; an addition repacks the shifted fields.
 */
#include "engine/core/source/packed_clock.h"

#include "fs/date_time.h"
#include "fs/packed_time.h"

namespace engine {
namespace {

riri::DateTime ToDateTime(std::uint32_t packed)
{
    const riri::PackedFields f = riri::packed_time_fields(packed);
    return riri::DateTime{f.year, f.month, f.day, 0, f.hour, f.minute, f.second};
}

} // namespace

std::int64_t PackedSecondsDiff(std::uint32_t a, std::uint32_t b)
{
    return ToDateTime(b).SecondsSince(ToDateTime(a));
}

std::uint32_t PackedSecondsBetween(std::uint32_t a, std::uint32_t b)
{
    const std::int64_t seconds = PackedSecondsDiff(a, b);
    // When b is earlier than a, the difference is negative and is clamped to 0 instead of wrapping
    // in the unsigned result.
    return seconds < 0 ? 0 : std::uint32_t(seconds);
}

std::uint32_t PackedAddSeconds(std::uint32_t time, std::int64_t seconds)
{
    riri::DateTime t = ToDateTime(time);
    t.AddSeconds(seconds);
    return riri::packed_time_make({t.year, t.month, t.day, t.hour, t.minute, t.second});
}

} // namespace engine
