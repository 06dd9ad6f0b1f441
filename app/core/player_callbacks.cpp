// The player's engine callbacks. They run on engine threads, which may call
// long after a playback, or the player itself, has gone: their user value
// is the player's number, looked up among the players that exist, and what
// they post carries the run of the channel's file. They touch nothing of
// the player but its listener, its runs and the main window's handle, and
// nothing may leave them into the engine.
#include "app/core/app_messages.h"
#include "app/core/player.h"
#include "app/core/posted_block.h"
#include "platform/ui/critical_section.h"

#include <memory>
#include <utility>
#include <vector>

namespace kestrin {

namespace {

// Never destroyed: engine threads may still call while the statics go at
// the process end.
struct LivePlayers
{
    ui::CriticalSection lock;
    std::uintptr_t last_id = 0;
    std::vector<std::pair<std::uintptr_t, CPlayer*>> players;
};

LivePlayers& Live()
{
    static LivePlayers* live = new LivePlayers;
    return *live;
}

// Runs fn with the player whose callbacks carry user, holding the list's
// lock so that the player cannot go meanwhile; a player that has gone is
// not called.
template <typename Fn> void WithLivePlayer(void* user, Fn fn)
{
    try {
        const std::uintptr_t id = reinterpret_cast<std::uintptr_t>(user);
        LivePlayers& live = Live();
        ui::CriticalSectionLock hold(live.lock);
        for (const auto& entry : live.players)
            if (entry.first == id) {
                fn(*entry.second);
                return;
            }
    } catch (...) {
        // An engine thread: what fails is dropped.
    }
}

} // namespace

CPlayer::CPlayer(IPlayerListener* listener, HWND main_window)
    : m_pListener(listener), m_mainWindow(main_window)
{
    LivePlayers& live = Live();
    ui::CriticalSectionLock hold(live.lock);
    m_callbackId = ++live.last_id;
    live.players.emplace_back(m_callbackId, this);
}

void CPlayer::ForgetCallbacks()
{
    LivePlayers& live = Live();
    ui::CriticalSectionLock hold(live.lock);
    for (auto entry = live.players.begin(); entry != live.players.end(); ++entry)
        if (entry->first == m_callbackId) {
            live.players.erase(entry);
            return;
        }
}

void __stdcall CPlayer::OnPlayerFileEnd(std::uint32_t port, void* user)
{
    WithLivePlayer(user, [port](CPlayer& player) {
        const int channel = ChannelOf(port);
        if (channel >= 0 && player.m_pListener)
            player.m_pListener->OnFileEnd(port, player.m_run[channel].load());
    });
}

// A report that the index could not be built carries no run.
void __stdcall CPlayer::OnPlayerFileIndexDone(std::uint32_t port, void* user, std::uint32_t ready)
{
    WithLivePlayer(user, [port, ready](CPlayer& player) {
        const int channel = ChannelOf(port);
        if (channel < 0)
            return;
        const unsigned run = ready ? player.m_run[channel].load() : 0;
        PostMessageW(player.m_mainWindow, WM_FILE_INDEX_READY, port, static_cast<LPARAM>(run));
    });
}

void __stdcall CPlayer::OnPlayerVideoInfo(std::uint32_t port, const PLAY_VIDEO_INFO* info, void* user)
{
    if (!info)
        return;
    WithLivePlayer(user, [port, info](CPlayer& player) { player.PostVideoTime(port, *info); });
}

void __stdcall CPlayer::OnPlayerGps(const std::uint8_t* data, const PLAY_GPS_INFO* info, void* user)
{
    WithLivePlayer(user, [data, info](CPlayer& player) {
        if (!player.m_pListener)
            return;
        std::unique_ptr<GpsRecord> record = CopyGpsRecord(data, info ? info->nLength : 0);
        if (HasGpsFix(*record))
            player.ReportGpsFix(*record, info);
    });
}

} // namespace kestrin
