// The player's snapshots: one BMP per open channel in the picture folder.
#include "app/core/ansi_text.h"
#include "app/core/info_box.h"
#include "app/core/player.h"
#include "app/core/settings.h"
#include "app/core/snapshot_name.h"
#include "engine/core/api/play_api.h"

namespace kestrin {

namespace {

// Longest snapshot path accepted, in wide characters. A longer one stops the snapshot with a
// message.
constexpr int kMaxSnapshotPath = 260;

void ShowRefusal(const wchar_t* key)
{
    ShowInfoBox(nullptr, LoadText(key), LoadText(L"Info"), 0, LoadText(L"OK"), nullptr, 0);
}

bool FileExists(const ui::WideString& path)
{
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

void CPlayer::CatchPicture(int channel)
{
    // -1 selects every open channel; any other value outside 0..kPlayerChannels-1 is ignored
    // without a message.
    if (channel < -1 || channel >= kPlayerChannels)
        return;
    const ui::WideString picture_path = GetConfigString(L"Path", L"picture_path", L"");
    if (picture_path.IsEmpty()) {
        ShowRefusal(L"No picture path"); // rather than the drive's root folder
        return;
    }
    const ui::WideString folder = picture_path + L"\\";
    SYSTEMTIME now;
    GetLocalTime(&now);
    // One stamp is taken before the loop, so every channel saved by this call gets the same time.
    const SnapshotTime stamp{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
    for (int c = 0; c < kPlayerChannels; ++c) {
        // With -1, every open channel is saved; otherwise only the given channel, and only if it
        // is open.
        if ((channel != -1 && c != channel) || !m_opened[c])
            continue;
        const ui::WideString base = folder + SnapshotBaseName(c, m_paths[c], m_bFromVehicleDisk != 0, stamp);
        // FileExists is passed as the test for a name that is already taken.
        const ui::WideString name = MakeUniqueSnapshotName(base, FileExists);
        // A name that is too long ends the loop. Channels before it were already saved; later ones
        // are not.
        if (name.GetLength() > kMaxSnapshotPath) {
            ShowRefusal(L"Save path is too long");
            return;
        }
        // The engine takes the name as ANSI text, converted from the wide name.
        PLAY_CatchPic(Port(c), WideToAnsi(name).c_str());
    }
}

} // namespace kestrin
