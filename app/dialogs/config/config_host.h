// What the settings dialog needs of the main window: its handle (owner of
// the dialog, receiver of the layout change and of the restart's close),
// the two map windows, the pane count of the grid, the play bar's mode and
// the restart flag. The main window sets itself as the host for its life.
#pragma once

#include <windows.h>

namespace kestrin {

class ConfigHost
{
  public:
    virtual ~ConfigHost() = default;
    virtual HWND ConfigMainWindow() = 0;
    // The live map and the start-preview map.
    virtual void ConfigMapWindows(HWND (&maps)[2]) = 0;
    virtual void ApplyWindowCount(int count) = 0;
    virtual void SetPlayBarMode(int mode) = 0;
    // The main window starts the program again once it has closed.
    virtual void SetRestart() = 0;
};

// UI thread only; null while there is no main window.
void SetConfigHost(ConfigHost* host);
ConfigHost* CurrentConfigHost();

} // namespace kestrin
