// PLAY_Synchronous: keeps several playing ports in step by holding back the
// one that runs ahead until the others catch up.
#include "engine/core/api/play_api.h"

#include "engine/core/api/port_export_frame.h"
#include "engine/core/player/port_player.h"
#include "engine/core/player/port_sync.h"

using namespace engine;

namespace {

// Two callers comparing at once would release and set each other's waits
// half-way: the comparison and the waits it sets are one unit.
CriticalSection g_sync_lock;

enum class Report {
    kStamp,
    kNotReady,
    kNoPlayer,
};

Report report_stamp(std::uint32_t port, std::uint64_t* stamp)
{
    if (!port_in_range(port))
        return Report::kNotReady;
    PortLockHold lock(port);
    if (!lock.Held() || !port_open(port))
        return Report::kNotReady;
    CPortPlayer* player = port_player(port);
    if (!player)
        return Report::kNoPlayer;
    try {
        bool ready = false;
        *stamp = player->SyncQuery(&ready);
        return ready ? Report::kStamp : Report::kNotReady;
    } catch (...) {
        *stamp = 0;
        return Report::kStamp;
    }
}

void set_wait(std::uint32_t port, std::uint32_t wait)
{
    with_port_locked(port, [&]() -> std::uint32_t {
        if (CPortPlayer* player = port_manager().Player(port))
            player->SetSyncWait(wait);
        return 1;
    });
}

} // namespace

std::uint32_t __stdcall PLAY_Synchronous(const std::uint32_t* ports, std::int32_t count)
{
    return run_export(__func__, 0u, [&]() -> std::uint32_t {
        if (!ports || count < 1 || count > kMaxSyncPorts)
            return 0;
        CAutoLock unit(g_sync_lock);
        port_manager().NotifyRun(0);
        std::uint64_t stamps[kMaxSyncPorts] = {};
        for (std::int32_t i = 0; i < count; ++i)
            if (report_stamp(ports[i], &stamps[i]) != Report::kStamp)
                return 0;
        set_wait(ports[0], 0);
        for (std::int32_t i = 1; i < count; ++i)
            if (stamps[i] != 0)
                set_wait(ports[i], 0);
        const SyncDecision decision = DecideSync(stamps, static_cast<std::size_t>(count));
        if (decision.leader_wait != 0)
            set_wait(ports[decision.leader], decision.leader_wait);
        return 1;
    });
}
