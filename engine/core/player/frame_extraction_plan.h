// Which key frames of an index a strip of preview pictures is taken from:
// the entries inside a span, spread evenly over the pictures asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct ExtractionPlan
{
    std::size_t first = 0;    // first selected entry
    std::size_t selected = 0; // S: entries selected
    float step = 1.0f;        // entries between pictures
};

// Entry k is selected when its time is at or after begin and entry k+1's
// time is before end (the last entry never is). Times in seconds.
ExtractionPlan PlanBySpan(const std::vector<std::int64_t>& entry_seconds, std::int64_t begin,
                          std::int64_t end, std::int32_t count);

// The same over seconds from the first entry, the span given in percent of
// total_seconds.
ExtractionPlan PlanByPercent(const std::vector<std::int64_t>& entry_seconds, std::int64_t total_seconds,
                             std::int32_t from_percent, std::int32_t to_percent, std::int32_t count);

// The entry after picture `picture` was taken from `current`: on by the
// step while the pictures keep within the selection, else the same entry.
std::size_t NextExtractionEntry(const ExtractionPlan& plan, std::size_t current, std::int32_t picture);

} // namespace engine
