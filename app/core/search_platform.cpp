/*
 * Connects the recording search to the disk access library, the playback engine, the file finder,
 * logging and the main window. Each method passes its work on in a single call or loop.
 */
#include "app/core/search_platform.h"

#include "app/core/app_messages.h"
#include "app/core/settings.h"
#include "diskaccess/dornick_api.h"
#include "engine/core/api/play_api.h"
#include "platform/scrivel/scrivel.h"
#include "platform/ui/file_finder.h"

namespace kestrin {

namespace {
constexpr long kSearchChannels = 16;
} // namespace

int ConfigChannelLayout::ChannelWindow(int channel) const
{
    // A channel whose window is -1 is left out of the store's sections.
    return GetChannelWindow(channel);
}

ui::WideString CVideoSearchPlatform::VehicleDiskText()
{
    return LoadText(L"Vehicle HDD");
}

void CVideoSearchPlatform::ReleaseDiskRecords()
{
    DC_Destory(1);
}

void CVideoSearchPlatform::InitEngineDisk()
{
    PLAY_InitDisk();
}

long CVideoSearchPlatform::SearchDiskRecords(std::vector<SDiskFileInfo*>** records)
{
    // Searches kSearchChannels channels with both other arguments null. The list comes back
    // through `records`, and the library's return value is passed on.
    return DC_SearchRecords(kSearchChannels, nullptr, nullptr, records);
}

std::vector<ClipFile> CVideoSearchPlatform::FindFiles(const ui::WideString& pattern)
{
    std::vector<ClipFile> files;
    ui::FileFinder finder;
    for (bool found = finder.Start(pattern); found; found = finder.Next()) {
        // Directories are skipped. Each file goes into the list with its name, full path and
        // length.
        if (!finder.IsDirectory())
            files.push_back(ClipFile{finder.GetFileName(), finder.GetFilePath(), finder.GetLength()});
    }
    return files;
}

void CVideoSearchPlatform::Log(int level, const char* function, const char* text)
{
    // The text is passed as the argument of "%s", so a '%' inside it is not read as a format.
    WriteLogA(level, "", function, "%s", text);
}

void CVideoSearchPlatform::ShowWaitCursor(bool wait)
{
    SetCursor(LoadCursor(nullptr, wait ? IDC_WAIT : IDC_ARROW));
}

void CVideoSearchPlatform::SearchDone(long count, bool vehicle_disk)
{
    // Posted, so the caller does not wait for the window. wParam carries the count, and lParam is
    // 1 for the vehicle disk and 0 otherwise.
    PostMessageW(m_mainWindow, WM_SEARCH_DONE, static_cast<WPARAM>(count), vehicle_disk ? 1 : 0);
}

} // namespace kestrin
