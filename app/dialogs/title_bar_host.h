// What the title bar's tools work on: the main window's player, sections
// and grid (quick locate), its live map, its search, the device log's list
// and the vehicle disk's format.
#pragma once

#include "app/dialogs/quick_position_dlg.h"
#include "diskaccess/dornick_api.h"

#include <windows.h>

namespace kestrin {

class TitleBarHost : public QuickLocateHost
{
  public:
    virtual HWND LiveMapWindow() = 0;
    // Stops a running watermark check, then searches the source.
    virtual void FindVideo(const ui::WideString& source) = 0;
    // Where the last device log read is kept until the next one.
    virtual LogList** DeviceLogList() = 0;
    // Asks, stops every reader of the disk, formats it and reports.
    virtual void FormatVehicleDisk() = 0;
};

} // namespace kestrin
