// The comparison behind PLAY_Synchronous: which of several playing ports
// runs ahead, and how long it holds back so that the others catch up.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

constexpr std::int32_t kMaxSyncPorts = 64;

struct SyncDecision
{
    std::size_t leader = 0;
    // Milliseconds the leader holds back: the time it is ahead; 0 when the
    // ports are within one second of each other.
    std::uint32_t leader_wait = 0;
};

// stamps[i] is the time (seconds) of the picture last shown on the i-th
// listed port; ties keep the earlier port.
SyncDecision DecideSync(const std::uint64_t* stamps, std::size_t count);

} // namespace engine
