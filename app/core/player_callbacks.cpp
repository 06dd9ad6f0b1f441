// The player's engine callbacks. They run on engine threads, which may call
// long after a playback, or the player itself, has gone: their user value
// is the player's number, looked up among the players that exist, and what
// they post carries the run of the channel's file. A file end's user value
// names the file itself (the engine takes it when it decides the end and
// calls later), and so does the GPS callback's (a channel whose close was
// refused may go on sending). They touch nothing of the player but its
// listener, its runs and the main window's handle, and nothing may leave
// them into the engine.
#include "app/core/app_messages.h"
#include "app/core/player.h"
#include "app/core/posted_block.h"
#include "engine/core/api/play_api.h"
#include "platform/ui/critical_section.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace kestrin {

namespace {

// The file a channel's file-end or GPS user value names.
struct ChannelTicket
{
    std::uintptr_t id;
    std::uintptr_t player;
    int channel;
    unsigned run;
};

// Never destroyed: engine threads may still call while the statics go at
// the process end.
struct LivePlayers
{
    ui::CriticalSection lock;
    // Players' numbers and file-end tickets come from one count: a user
    // value is one or the other.
    std::uintptr_t last_id = 0;
    std::vector<std::pair<std::uintptr_t, CPlayer*>> players;
    // Each channel's latest; an end of a file opened before is stale.
    std::vector<ChannelTicket> file_ends;
    // Each player's channel that delivers GPS now; a fix of another is stale.
    std::vector<ChannelTicket> gps_sources;
};

LivePlayers& Live()
{
    static LivePlayers* live = new LivePlayers;
    return *live;
}

// The caller holds the list's lock.
CPlayer* FindPlayer(const LivePlayers& live, std::uintptr_t id)
{
    for (const auto& entry : live.players)
        if (entry.first == id)
            return entry.second;
    return nullptr;
}

// Runs fn with the list, holding its lock so that no player can go
// meanwhile; on an engine thread what fails is dropped.
template <typename Fn> void WithLive(Fn fn)
{
    try {
        LivePlayers& live = Live();
        ui::CriticalSectionLock hold(live.lock);
        fn(live);
    } catch (...) {
        // An engine thread: what fails is dropped.
    }
}

// The ticket that user names, or null; the caller holds the list's lock.
const ChannelTicket* FindTicket(const std::vector<ChannelTicket>& tickets, void* user)
{
    const std::uintptr_t id = reinterpret_cast<std::uintptr_t>(user);
    for (const ChannelTicket& ticket : tickets)
        if (ticket.id == id)
            return &ticket;
    return nullptr;
}

// Runs fn with the player whose callbacks carry user; a player that has
// gone is not called.
template <typename Fn> void WithLivePlayer(void* user, Fn fn)
{
    WithLive([user, &fn](const LivePlayers& live) {
        if (CPlayer* player = FindPlayer(live, reinterpret_cast<std::uintptr_t>(user)))
            fn(*player);
    });
}

// The same for a file end: fn also gets the ticket that names the file
// that ended, or null for a player's own number (the callback set before
// any file was opened). A ticket replaced since names a file closed since:
// its end is dropped.
template <typename Fn> void WithEndedFile(void* user, int channel, Fn fn)
{
    WithLive([user, channel, &fn](const LivePlayers& live) {
        if (const ChannelTicket* ticket = FindTicket(live.file_ends, user)) {
            CPlayer* player = FindPlayer(live, ticket->player);
            if (player && ticket->channel == channel)
                fn(*player, ticket);
        } else if (CPlayer* player = FindPlayer(live, reinterpret_cast<std::uintptr_t>(user))) {
            fn(*player, nullptr);
        }
    });
}

// Drops the player's tickets that match; the caller holds the list's lock.
template <typename Match> void DropTickets(std::vector<ChannelTicket>& tickets, Match match)
{
    tickets.erase(std::remove_if(tickets.begin(), tickets.end(), match), tickets.end());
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
    const std::uintptr_t id = m_callbackId;
    const auto of_player = [id](const ChannelTicket& ticket) { return ticket.player == id; };
    DropTickets(live.file_ends, of_player);
    DropTickets(live.gps_sources, of_player);
    for (auto entry = live.players.begin(); entry != live.players.end(); ++entry)
        if (entry->first == id) {
            live.players.erase(entry);
            return;
        }
}

void CPlayer::ArmFileEnd(int channel)
{
    std::uintptr_t ticket = 0;
    {
        LivePlayers& live = Live();
        ui::CriticalSectionLock hold(live.lock);
        const std::uintptr_t id = m_callbackId;
        DropTickets(live.file_ends, [id, channel](const ChannelTicket& held) {
            return held.player == id && held.channel == channel;
        });
        ticket = ++live.last_id;
        live.file_ends.push_back({ticket, id, channel, m_run[channel].load()});
    }
    PLAY_SetFileEndCallBack(Port(channel), &CPlayer::OnPlayerFileEnd, reinterpret_cast<void*>(ticket));
}

bool CPlayer::ArmGps(int channel)
{
    ForgetGpsSource();
    std::uintptr_t ticket = 0;
    {
        LivePlayers& live = Live();
        ui::CriticalSectionLock hold(live.lock);
        ticket = ++live.last_id;
        live.gps_sources.push_back({ticket, m_callbackId, channel, m_run[channel].load()});
    }
    if (PLAY_SetGPSCallBack(Port(channel), &CPlayer::OnPlayerGps, reinterpret_cast<void*>(ticket)))
        return true;
    ForgetGpsSource();
    return false;
}

void CPlayer::ForgetGpsSource()
{
    LivePlayers& live = Live();
    ui::CriticalSectionLock hold(live.lock);
    const std::uintptr_t id = m_callbackId;
    DropTickets(live.gps_sources, [id](const ChannelTicket& ticket) { return ticket.player == id; });
}

void __stdcall CPlayer::OnPlayerFileEnd(std::uint32_t port, void* user)
{
    const int channel = ChannelOf(port);
    if (channel < 0)
        return;
    WithEndedFile(user, channel, [port, channel](CPlayer& player, const ChannelTicket* ended) {
        if (player.m_pListener)
            player.m_pListener->OnFileEnd(port, ended ? ended->run : player.m_run[channel].load());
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
    WithLive([data, info, user](const LivePlayers& live) {
        const ChannelTicket* source = FindTicket(live.gps_sources, user);
        CPlayer* player = source ? FindPlayer(live, source->player) : nullptr;
        if (!player || !player->m_pListener)
            return;
        std::unique_ptr<GpsRecord> record = CopyGpsRecord(data, info ? info->nLength : 0);
        if (HasGpsFix(*record))
            player->ReportGpsFix(*record, info, source->channel, source->run);
    });
}

} // namespace kestrin
