// The player's index side files: loaded into the engine before a recording
// opens, written once the engine has built the index.
#include "app/core/index_side_io.h"
#include "app/core/play_mode_command.h"
#include "app/core/player.h"
#include "engine/core/api/play_api.h"

#include <vector>

namespace kestrin {

ui::WideString CPlayer::SidePath(int channel) const
{
    return IndexSideFileOf(m_paths[channel], m_bFromVehicleDisk != 0);
}

bool CPlayer::LoadSideFile(int channel)
{
    const ui::WideString path = SidePath(channel);
    std::vector<std::uint8_t> blob;
    if (!ReadIndexBlob(path, &blob))
        return false; // the engine scans the recording instead
    return PLAY_SetRefValue(Port(channel), blob.data(), static_cast<std::uint32_t>(blob.size())) != 0;
}

void CPlayer::StoreSideFile(int channel)
{
    const ui::WideString path = SidePath(channel);
    if (path.IsEmpty())
        return;
    std::uint32_t length = 0;
    PLAY_GetRefValue(Port(channel), nullptr, &length);
    if (!length)
        return;
    std::vector<std::uint8_t> blob(length);
    if (!PLAY_GetRefValue(Port(channel), blob.data(), &length) || length != blob.size())
        return;
    StoreIndexBlob(path, blob);
}

void CPlayer::OnFileIndexReady(std::uint32_t port, unsigned run)
{
    // An index of a file that has gone would let seeks through before the
    // open file's index exists, and give its side file another blob.
    if (!IsCurrentRun(port, run))
        return;
    const int channel = ChannelOf(port);
    m_indexReady[channel] = 1;
    const bool all_ready = AllIndexesReady();
    if (all_ready)
        SetStatusText(L"");
    StoreSideFile(channel);
    if (all_ready && !m_bReverse && !m_bModeReapplied && m_playMode != 1041 && m_playMode != 1042 &&
        m_playMode != 1043 && m_playMode != 1131) {
        m_bModeReapplied = 1;
        CPlayModeCommand::GetInstance()->Apply(m_playMode);
    }
}

} // namespace kestrin
