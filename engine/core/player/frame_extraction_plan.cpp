/*
 * Builds an ExtractionPlan by scanning index entries with a selection test, then walks the
 * selection one picture at a time with NextExtractionEntry; first, selected and step tie the two
 * together.
 */
#include "engine/core/player/frame_extraction_plan.h"

namespace engine {

namespace {

template <typename Selected> ExtractionPlan Plan(std::size_t entries, std::int32_t count, Selected selected)
{
    ExtractionPlan plan;
    bool found = false;
    // k + 1 < entries keeps entry k+1 in range for the test, so the last entry is never selected
    // and fewer than two entries select nothing.
    for (std::size_t k = 0; k + 1 < entries; ++k) {
        if (!selected(k))
            continue;
        if (!found)
            plan.first = k;
        found = true;
        ++plan.selected;
    }
    // The step stays 1 unless more entries are selected than pictures are asked for: 10 selected
    // for 4 pictures gives a step of 2.5.
    if (count > 0 && plan.selected > static_cast<std::size_t>(count))
        plan.step = static_cast<float>(plan.selected) / static_cast<float>(count);
    return plan;
}

} // namespace

ExtractionPlan PlanBySpan(const std::vector<std::int64_t>& entry_seconds, std::int64_t begin,
                          std::int64_t end, std::int32_t count)
{
    return Plan(entry_seconds.size(), count,
                [&](std::size_t k) { return entry_seconds[k] >= begin && entry_seconds[k + 1] < end; });
}

ExtractionPlan PlanByPercent(const std::vector<std::int64_t>& entry_seconds, std::int64_t total_seconds,
                             std::int32_t from_percent, std::int32_t to_percent, std::int32_t count)
{
    const std::int64_t low = total_seconds * from_percent / 100;
    const std::int64_t high = total_seconds * to_percent / 100;
    return Plan(entry_seconds.size(), count, [&](std::size_t k) {
        return entry_seconds[k] - entry_seconds[0] >= low && entry_seconds[k + 1] - entry_seconds[0] < high;
    });
}

std::size_t NextExtractionEntry(const ExtractionPlan& plan, std::size_t current, std::int32_t picture)
{
    const std::size_t distance = current - plan.first;
    // The step is truncated when it is added, so a step of 2.5 moves 2 entries each time.
    if (static_cast<std::size_t>(picture) + distance <= plan.selected)
        return current + static_cast<std::size_t>(plan.step);
    return current;
}

} // namespace engine
