// The recording store's side of the system: the disk-access and engine
// libraries, the file finder, the log, config.ini's pane layout and the
// main window that hears of a search's end.
#pragma once

#include "app/core/video_file_manager.h"

#include <windows.h>

namespace kestrin {

class ConfigChannelLayout : public ChannelLayout
{
  public:
    int ChannelWindow(int channel) const override;
};

class CVideoSearchPlatform : public RecordSearchPlatform
{
  public:
    // WM_SEARCH_DONE goes to `main_window`.
    explicit CVideoSearchPlatform(HWND main_window) : m_mainWindow(main_window) {}

    ui::WideString VehicleDiskText() override;
    void ReleaseDiskRecords() override;
    void InitEngineDisk() override;
    long SearchDiskRecords(std::vector<SDiskFileInfo*>** records) override;
    std::vector<ClipFile> FindFiles(const ui::WideString& pattern) override;
    void Log(int level, const char* function, const char* text) override;
    void ShowWaitCursor(bool wait) override;
    void SearchDone(long count, bool vehicle_disk) override;

  private:
    HWND m_mainWindow;
};

} // namespace kestrin
