// The player's engine callbacks. They run on engine threads and touch
// nothing of the player but its listener and the main window's handle.
#include "app/core/app_messages.h"
#include "app/core/engine_callback.h"
#include "app/core/player.h"
#include "app/core/posted_block.h"

#include <memory>

namespace kestrin {

void __stdcall CPlayer::OnPlayerFileEnd(std::uint32_t port, void* user)
{
    auto* player = static_cast<CPlayer*>(user);
    if (player && player->m_pListener)
        player->m_pListener->OnFileEnd(port);
}

void __stdcall CPlayer::OnPlayerFileIndexDone(std::uint32_t port, void* user, std::uint32_t ready)
{
    auto* player = static_cast<CPlayer*>(user);
    if (player)
        PostMessageW(player->m_mainWindow, WM_FILE_INDEX_READY, port, ready);
}

void __stdcall CPlayer::OnPlayerVideoInfo(std::uint32_t port, const PLAY_VIDEO_INFO* info, void* user)
{
    RunCallback(L"CPlayer::OnPlayerVideoInfo", [&] {
        auto* player = static_cast<CPlayer*>(user);
        if (player && info)
            PostHeapBlock(player->m_mainWindow, WM_VIDEO_TIME, port,
                          std::make_unique<PLAY_VIDEO_INFO>(*info));
    });
}

void __stdcall CPlayer::OnPlayerGps(const std::uint8_t* data, const PLAY_GPS_INFO* info, void* user)
{
    RunCallback(L"CPlayer::OnPlayerGps", [&] {
        auto* player = static_cast<CPlayer*>(user);
        if (!player || !player->m_pListener)
            return;
        std::unique_ptr<GpsRecord> record = CopyGpsRecord(data, info ? info->nLength : 0);
        if (HasGpsFix(*record))
            player->m_pListener->OnGpsData(std::move(record), info);
    });
}

} // namespace kestrin
