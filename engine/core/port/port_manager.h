// CTQPLAY_MANAGE: the one object that owns the engine's 501 ports (their
// states, locks and last errors) and the library-wide values.
#pragma once

#include "engine/base/auto_lock.h"
#include "engine/core/context/port_context.h"
#include "engine/core/pacing/video_timer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace media {
class CHI_PLAY_AudioIn;
}

namespace engine {

class CPortOutput;
class CPortPlayer;
class CPortSource;
class PlayGraphPool;

struct DisplayDeviceRecord
{
    std::string driver_name;
    std::string description;
};

class CTQPLAY_MANAGE
{
  public:
    // The players take their graphs from the pool.
    explicit CTQPLAY_MANAGE(PlayGraphPool& graph_pool);
    ~CTQPLAY_MANAGE();
    CTQPLAY_MANAGE(const CTQPLAY_MANAGE&) = delete;
    CTQPLAY_MANAGE& operator=(const CTQPLAY_MANAGE&) = delete;

    // 1 on success, 0 for a port above 500; both under the state lock.
    int GetPortState(std::uint32_t port, std::uint32_t* state);
    int SetPortState(std::uint32_t port, std::uint32_t state);
    // Under the free-port lock, then the state lock.
    bool ReserveFreePort(CriticalSection& free_port_lock, std::uint32_t* port);

    CriticalSection& PortLock(std::uint32_t port) { return port_locks_[port]; }
    // The port's context; the port must be in range.
    PortContext& Context(std::uint32_t port) { return *contexts_[port]; }

    // The port's objects: 0 when its source, output, message records and
    // player all exist afterwards, 1 otherwise (last error 6).
    int CreatePortObjects(std::uint32_t port);
    // A closed file or stream: player, source and output destroyed. The
    // message records and callbacks stay.
    void DestroyPortObjects(std::uint32_t port);
    CPortPlayer* Player(std::uint32_t port) const { return players_[port].get(); }
    CPortSource* Source(std::uint32_t port) const { return sources_[port].get(); }
    CPortOutput* Output(std::uint32_t port) const { return outputs_[port].get(); }

    // Sets every player's synchronisation wait; ports whose lock is busy are
    // skipped. Always 1.
    int NotifyRun(std::uint32_t wait);

    // The timer-type rule over the port's player; false when type 1 is asked
    // for and 16 ports hold it.
    bool SetTimerType(std::uint32_t port, std::uint32_t type);

    std::int32_t ExclusiveSoundPort() const { return exclusive_sound_port_; }
    void SetExclusiveSoundPort(std::int32_t port) { exclusive_sound_port_ = port; }
    bool HasSharedSound() const { return !shared_sound_ports_.empty(); }
    void AddSharedSoundPort(std::uint32_t port);
    void RemoveSharedSoundPort(std::uint32_t port);

    // The one capture object, made on first use, which pins the library;
    // null when it cannot be made.
    media::CHI_PLAY_AudioIn* AudioCapture(bool make);

    std::uint32_t GetCaps() const { return caps_; }
    std::uint32_t GetVersion() const { return PLAY_SDK_VERSION; }
    std::uint32_t GetFileHeadLength() const { return PLAY_FILE_HEAD_LENGTH; }
    std::uint32_t GetLastError(std::uint32_t port) const
    {
        return port_in_range(port) ? contexts_[port]->LastError() : 0;
    }
    void SetLastError(std::uint32_t port, std::uint32_t code) { contexts_[port]->SetLastError(code); }

    void AddDisplayDevice(const char* driver_name, const char* description);
    std::uint32_t DisplayDeviceCount() const { return static_cast<std::uint32_t>(devices_.size()); }

    // The port's callback table, or null before any callback setter ran.
    CPortCallbacks* Callbacks(std::uint32_t port) const { return contexts_[port]->Callbacks(); }
    CPortCallbacks& MakeCallbacks(std::uint32_t port) { return contexts_[port]->MakeCallbacks(); }

    // False for a port above 500 or a record that could not be made.
    bool MakeMessageRecords(std::uint32_t port);
    void ReleaseMessageRecords(std::uint32_t port);
    // 1 when stored, 0 for a port above 500, a bad kind or missing records.
    int SetPortMessage(std::uint32_t port, std::uint32_t kind, HWND window, std::uint32_t message);
    // True when the record is enabled and the message was queued.
    bool PostPortMessage(std::uint32_t port, std::uint32_t kind, WPARAM wparam, LPARAM lparam);

    void SetDrawHookFlag(bool on) { draw_hook_flag_ = on ? 1u : 0u; }
    bool DrawHookFlag() const { return draw_hook_flag_ != 0; }

    // The timer service of every frame scheduler, started for the first play
    // graph; null when it could not start.
    std::shared_ptr<CVideoTimerPool> TimerPool();

  private:
    PlayGraphPool& graph_pool_;
    std::uint32_t caps_ = 0;
    std::vector<DisplayDeviceRecord> devices_;
    std::uint32_t draw_hook_flag_ = 0;
    PortStateTable states_;
    CriticalSection port_locks_[kPortCount];
    CriticalSection state_lock_;
    std::unique_ptr<PortContext> contexts_[kPortCount];
    CriticalSection timer_pool_lock_;
    std::shared_ptr<CVideoTimerPool> timer_pool_;

    std::unique_ptr<CPortSource> sources_[kPortCount];
    std::unique_ptr<CPortOutput> outputs_[kPortCount];
    std::unique_ptr<CPortPlayer> players_[kPortCount];
    TimerTypeHolders timer_holders_;
    std::int32_t exclusive_sound_port_ = -1;
    std::vector<std::uint32_t> shared_sound_ports_;
    std::unique_ptr<media::CHI_PLAY_AudioIn> audio_capture_;
};

} // namespace engine
