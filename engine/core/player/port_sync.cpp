#include "engine/core/player/port_sync.h"

#include <algorithm>
#include <cstdint>

namespace engine {

SyncDecision DecideSync(const std::uint64_t* stamps, std::size_t count)
{
    // A port that has shown nothing yet (stamp 0) takes no part, the first
    // one included: as the laggard it would hold the leader back for decades.
    SyncDecision decision;
    std::size_t first = 0;
    while (first < count && stamps[first] == 0)
        ++first;
    if (first == count)
        return decision;
    decision.leader = first;
    std::size_t laggard = first;
    for (std::size_t i = first + 1; i < count; ++i) {
        if (stamps[i] == 0)
            continue;
        if (stamps[i] > stamps[decision.leader])
            decision.leader = i;
        if (stamps[i] < stamps[laggard])
            laggard = i;
    }
    // Stamps count seconds, the player's wait milliseconds.
    const std::uint64_t ahead = stamps[decision.leader] - stamps[laggard];
    if (ahead > 1)
        decision.leader_wait = static_cast<std::uint32_t>(std::min<std::uint64_t>(ahead * 1000, UINT32_MAX));
    return decision;
}

} // namespace engine
