// The player's seeking, aligning and progress.
#include "app/core/info_box.h"
#include "app/core/playback_arithmetic.h"
#include "app/core/player.h"
#include "app/core/settings.h"
#include "engine/core/api/play_api.h"

#include <algorithm>

namespace kestrin {

namespace {

// Checks the engine start time before AddSeconds uses it. Months run 0..11 here. A range the query
// left zeroed has year 0, so it fails.
bool IsValidStart(const PLAY_TIME& t)
{
    return t.year >= 1900 && t.month >= 0 && t.month <= 11 && t.day >= 1 && t.day <= 31 && t.hour >= 0 &&
           t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

// The start plus a number of seconds, through the system's file time.
SYSTEMTIME AddSeconds(const PLAY_TIME& start, std::uint32_t seconds)
{
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(start.year);
    // PLAY_TIME months start at 0 and SYSTEMTIME months start at 1.
    time.wMonth = static_cast<WORD>(start.month + 1);
    time.wDay = static_cast<WORD>(start.day);
    time.wHour = static_cast<WORD>(start.hour);
    time.wMinute = static_cast<WORD>(start.minute);
    time.wSecond = static_cast<WORD>(start.second);
    FILETIME file_time;
    // If the start cannot be converted, it is returned without the seconds added.
    if (!SystemTimeToFileTime(&time, &file_time))
        return time;
    ULARGE_INTEGER ticks;
    ticks.LowPart = file_time.dwLowDateTime;
    ticks.HighPart = file_time.dwHighDateTime;
    // A FILETIME counts 100 ns ticks, so one second is 10,000,000 ticks. Adding 90 s adds
    // 900,000,000 ticks, and converting back carries the overflow into minutes, days and months.
    ticks.QuadPart += std::uint64_t(seconds) * 10000000u;
    file_time.dwLowDateTime = ticks.LowPart;
    file_time.dwHighDateTime = ticks.HighPart;
    FileTimeToSystemTime(&file_time, &time);
    return time;
}

} // namespace

bool CPlayer::ShortestFileTime(std::uint32_t* seconds) const
{
    bool any = false;
    for (int c = 0; c < kPlayerChannels; ++c) {
        if (!m_opened[c])
            continue;
        const std::uint32_t time = PLAY_GetFileTime(Port(c));
        *seconds = any ? std::min(*seconds, time) : time;
        any = true;
    }
    return any;
}

void CPlayer::AlignPanes()
{
    if (!AllIndexesReady())
        return;
    std::uint32_t shortest = 0;
    if (!ShortestFileTime(&shortest))
        return;
    // The reference is the played time in ms of the first opened channel whose time is not zero.
    // That time is then set on all ports 101..116.
    std::uint32_t ref = 0;
    for (int c = 0; c < kPlayerChannels && !ref; ++c)
        if (m_opened[c])
            ref = PLAY_GetPlayedTimeEx(Port(c));
    // The shortest file time is in seconds and the played time in ms, widened so the product
    // cannot overflow. With a shortest file of 120 s, the reference must be at most 120000 ms.
    if (!ref || ref > std::uint64_t(shortest) * 1000)
        return;
    ui::CriticalSectionLock hold(m_lock);
    for (int c = 0; c < kPlayerChannels; ++c)
        PLAY_SetPlayedTimeEx(Port(c), ref);
}

void CPlayer::QuickSearchPlay(float fraction)
{
    Sleep(500);
    if (!AllIndexesReady()) {
        // The main window's close takes this player with it.
        if (AskInfoBox(nullptr, LoadText(L"Can't QuickSearchPlay"), LoadText(L"Info"), 0, LoadText(L"OK"),
                       nullptr, 0) != BoxAnswer::kWindowClosed)
            RestartPanes();
        return;
    }
    std::uint32_t shortest = 0;
    ShortestFileTime(&shortest);
    std::uint32_t max_played = 0;
    for (int c = 0; c < kPlayerChannels; ++c)
        if (m_opened[c])
            max_played = std::max(max_played, PLAY_GetPlayedTimeEx(Port(c)));
    // The jump happens only while no opened channel has played past the shortest file. A shortest
    // file of 200 s with fraction 0.25 gives a target of 50000 ms.
    if (max_played <= std::uint64_t(shortest) * 1000) {
        const auto target = static_cast<std::uint32_t>(double(shortest) * fraction * 1000.0);
        ui::CriticalSectionLock hold(m_lock);
        for (int c = 0; c < kPlayerChannels; ++c) {
            if (!m_opened[c])
                continue;
            // Buffer types 1..4 of each opened channel are reset before the jump.
            for (std::uint32_t type = 1; type <= 4; ++type)
                PLAY_ResetBuffer(Port(c), type);
            PLAY_SetPlayedTimeEx(Port(c), target);
        }
    }
    RestartPanes();
}

int CPlayer::SeekToPosition(int permille, SYSTEMTIME* out_time)
{
    if (!AllIndexesReady()) {
        SetStatusText(L"DefCreating");
        return 0;
    }
    std::uint32_t shortest = 0;
    if (!ShortestFileTime(&shortest))
        return 0;
    std::uint32_t target = 0;
    PLAY_TIME range[2] = {};
    // Only the first opened channel with a file time sets the target and the start range used for
    // out_time.
    for (int c = 0; c < kPlayerChannels; ++c) {
        if (!m_opened[c])
            continue;
        const std::uint32_t file_time = PLAY_GetFileTime(Port(c));
        if (!file_time)
            continue;
        std::uint32_t returned = 0;
        PLAY_QueryInfo(Port(c), PLAY_QUERY_FILE_TIME_RANGE, reinterpret_cast<std::uint8_t*>(range),
                       sizeof range, &returned);
        target = SeekTargetMs(permille, file_time);
        break;
    }
    // A zero target or one past the shortest file seeks nothing and returns 0.
    if (!target || target > std::uint64_t(shortest) * 1000)
        return 0;
    {
        ui::CriticalSectionLock hold(m_lock);
        for (int c = 0; c < kPlayerChannels; ++c) {
            // Only playing channels are moved, after their buffer type 3 is reset.
            if (!m_playing[c])
                continue;
            PLAY_ResetBuffer(Port(c), 3);
            PLAY_SetPlayedTimeEx(Port(c), target);
        }
    }
    if (out_time && IsValidStart(range[0]))
        *out_time = AddSeconds(range[0], target / 1000);
    return 1;
}

void CPlayer::SeekToSecond(std::uint32_t seconds)
{
    std::uint32_t shortest = 0;
    // seconds is checked against the shortest file and then set on all ports in ms.
    if (!ShortestFileTime(&shortest) || seconds > shortest)
        return;
    ui::CriticalSectionLock hold(m_lock);
    for (int c = 0; c < kPlayerChannels; ++c) {
        PLAY_ResetBuffer(Port(c), 3);
        PLAY_SetPlayedTimeEx(Port(c), seconds * 1000);
    }
}

int CPlayer::GetProgress(int* out_channel)
{
    int value = 0;
    for (int c = 0; c < kPlayerChannels; ++c) {
        if (!m_playing[c])
            continue;
        const std::uint32_t file_time = PLAY_GetFileTime(Port(c));
        if (!file_time) {
            value = static_cast<int>(PLAY_GetPlayPos(Port(c)) * 1000);
            continue;
        }
        const std::uint32_t played = PLAY_GetPlayedTimeEx(Port(c));
        if (!played)
            return value;
        if (out_channel)
            *out_channel = c;
        // A played time in ms divided by a file time in s gives permille: 30000 ms of a 60 s file
        // is 500. Channels without a file time give their position fraction times 1000, and the
        // loop goes on to later channels.
        return static_cast<int>(std::min<std::uint32_t>(1000, played / file_time));
    }
    return value;
}

} // namespace kestrin
