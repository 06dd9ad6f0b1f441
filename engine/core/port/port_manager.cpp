#include "engine/core/port/port_manager.h"

#include "engine/core/port/capability_probe.h"
#include "engine/core/port/library_pin.h"
#include "engine/core/output/port_output.h"
#include "engine/core/player/port_player.h"
#include "engine/core/source/port_source.h"
#include "engine/media/audio_capture.h"

#include <algorithm>
#include <new>
#include <utility>

namespace engine {

namespace {

constexpr std::uint32_t kTimerServicePeriodMs = 1;

// A port's object, or null when memory ran out making it.
template <typename T, typename... Args> std::unique_ptr<T> make_or_null(Args&&... args)
{
    try {
        return std::make_unique<T>(std::forward<Args>(args)...);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

CTQPLAY_MANAGE::CTQPLAY_MANAGE(PlayGraphPool& graph_pool) : graph_pool_(graph_pool), caps_(probe_capabilities())
{
    for (std::uint32_t port = 0; port < kPortCount; ++port)
        contexts_[port] = std::make_unique<PortContext>(port, state_lock_, draw_hook_flag_);
}

// Once the library is pinned (by the first play graph, audio capture or
// export) it unloads only with the process, after every other thread has
// gone, perhaps inside one of the engine's locks. Nothing is stopped, waited
// for or locked then: the ports' objects, the timer pool's workers and the
// capture are left to the system. Before, no port has objects, no worker
// runs and there is no capture.
CTQPLAY_MANAGE::~CTQPLAY_MANAGE()
{
    if (!LibraryPinned())
        return;
    CVideoTimerPool::Destroy(timer_pool_, CVideoTimerPool::Ending::kProcessEnd);
    for (std::uint32_t port = 0; port < kPortCount; ++port) {
        static_cast<void>(players_[port].release());
        static_cast<void>(sources_[port].release());
        static_cast<void>(outputs_[port].release());
        static_cast<void>(contexts_[port].release());
    }
    static_cast<void>(audio_capture_.release());
}

// The workers, the play and index threads of the ports that the graphs
// serve, and the platform's thread of the audio capture run the library's
// code, and none of them could be waited for or cut off under the loader
// lock of an unload (a thread cut off inside its own start-up ends the
// process under 32-bit Wine; closing the capture there hangs): the first
// graph or capture pins the library. A pool that could not start is tried
// again for the next graph.
std::shared_ptr<CVideoTimerPool> CTQPLAY_MANAGE::TimerPool()
{
    CAutoLock hold(timer_pool_lock_);
    engine::PinLibrary();
    if (!timer_pool_)
        timer_pool_ = CVideoTimerPool::Create(kTimerServicePeriodMs);
    return timer_pool_;
}

int CTQPLAY_MANAGE::CreatePortObjects(std::uint32_t port)
{
    if (!port_in_range(port))
        return 1;
    PortContext& context = Context(port);
    if (!sources_[port])
        sources_[port] = make_or_null<CPortSource>([this, port, &context](std::uint32_t index_ready) {
            // The player is made right after the source and goes only once
            // this index thread has ended.
            if (CPortPlayer* player = players_[port].get()) {
                if (index_ready)
                    player->OnIndexReady();
                else
                    player->OnIndexFailed();
            }
            if (CPortCallbacks* callbacks = context.Callbacks())
                callbacks->FireFileRef(index_ready);
        });
    if (!outputs_[port])
        outputs_[port] = make_or_null<CPortOutput>(context);
    const bool records = context.MakeMessageRecords();
    if (!players_[port] && sources_[port] && outputs_[port]) {
        players_[port] =
            make_or_null<CPortPlayer>(context, graph_pool_, sources_[port].get(), outputs_[port].get());
        if (players_[port] && !players_[port]->Graph())
            players_[port].reset();
    }
    if (sources_[port] && outputs_[port] && records && players_[port])
        return 0;
    context.SetLastError(PLAY_ERR_ALLOC);
    // The output stays for the next attempt.
    players_[port].reset();
    sources_[port].reset();
    context.ReleaseMessageRecords();
    return 1;
}

void CTQPLAY_MANAGE::DestroyPortObjects(std::uint32_t port)
{
    // The player holds the source and the output: it goes first, once the
    // source's index thread, which reports to it, has ended.
    if (sources_[port])
        sources_[port]->EndIndexBuild();
    players_[port].reset();
    sources_[port].reset();
    outputs_[port].reset();
}

int CTQPLAY_MANAGE::NotifyRun(std::uint32_t wait)
{
    for (std::uint32_t port = 0; port < kPortCount; ++port) {
        if (!port_locks_[port].TryEnter())
            continue;
        try {
            if (CPortPlayer* player = players_[port].get())
                player->SetSyncWait(wait);
        } catch (...) {
            OutputDebugStringA("CTQPLAY_MANAGE::NotifyRun throw exception\n");
        }
        port_locks_[port].Leave();
    }
    return 1;
}

bool CTQPLAY_MANAGE::SetTimerType(std::uint32_t port, std::uint32_t type)
{
    CPortPlayer* player = Player(port);
    if (!player)
        return false;
    CAutoLock lock(state_lock_);
    return timer_holders_.request(player->TimerTypeSlot(), type);
}

void CTQPLAY_MANAGE::AddSharedSoundPort(std::uint32_t port)
{
    if (std::find(shared_sound_ports_.begin(), shared_sound_ports_.end(), port) == shared_sound_ports_.end())
        shared_sound_ports_.push_back(port);
}

void CTQPLAY_MANAGE::RemoveSharedSoundPort(std::uint32_t port)
{
    const auto at = std::find(shared_sound_ports_.begin(), shared_sound_ports_.end(), port);
    if (at != shared_sound_ports_.end())
        shared_sound_ports_.erase(at);
}

media::CHI_PLAY_AudioIn* CTQPLAY_MANAGE::AudioCapture(bool make)
{
    if (!audio_capture_ && make) {
        engine::PinLibrary();
        audio_capture_ = make_or_null<media::CHI_PLAY_AudioIn>();
    }
    return audio_capture_.get();
}

int CTQPLAY_MANAGE::GetPortState(std::uint32_t port, std::uint32_t* state)
{
    if (!port_in_range(port))
        return 0;
    CAutoLock lock(state_lock_);
    return states_.get(port, state) ? 1 : 0;
}

int CTQPLAY_MANAGE::SetPortState(std::uint32_t port, std::uint32_t state)
{
    if (!port_in_range(port))
        return 0;
    CAutoLock lock(state_lock_);
    return states_.set(port, state) ? 1 : 0;
}

bool CTQPLAY_MANAGE::ReserveFreePort(CriticalSection& free_port_lock, std::uint32_t* port)
{
    CAutoLock hand_out(free_port_lock);
    CAutoLock lock(state_lock_);
    return states_.reserve_free_port(port);
}

bool CTQPLAY_MANAGE::MakeMessageRecords(std::uint32_t port)
{
    return port_in_range(port) && Context(port).MakeMessageRecords();
}

void CTQPLAY_MANAGE::ReleaseMessageRecords(std::uint32_t port)
{
    if (port_in_range(port))
        Context(port).ReleaseMessageRecords();
}

int CTQPLAY_MANAGE::SetPortMessage(std::uint32_t port, std::uint32_t kind, HWND window, std::uint32_t message)
{
    return port_in_range(port) ? Context(port).SetPortMessage(kind, window, message) : 0;
}

bool CTQPLAY_MANAGE::PostPortMessage(std::uint32_t port, std::uint32_t kind, WPARAM wparam, LPARAM lparam)
{
    return port_in_range(port) && Context(port).PostPortMessage(kind, wparam, lparam);
}

void CTQPLAY_MANAGE::AddDisplayDevice(const char* driver_name, const char* description)
{
    devices_.push_back(DisplayDeviceRecord{driver_name ? driver_name : "", description ? description : ""});
}

} // namespace engine
