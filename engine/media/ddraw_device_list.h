// The DirectDraw devices of the attached monitors, so that a DirectDraw render
// can create its object on the device that drives its window's monitor.
#pragma once

#include <windows.h>

#include <vector>

namespace media {

struct DDrawDeviceRecord
{
    GUID device;
    HMONITOR monitor;
};

class DDrawDeviceList
{
  public:
    // Enumerates the secondary devices once; the primary display driver (null
    // GUID) is left out, it is the default device anyway.
    DDrawDeviceList();

    // The device of the monitor nearest to the window; false and an all-zero
    // GUID when no record names that monitor.
    bool FindDeviceForWindow(HWND window, GUID& device) const;

    const std::vector<DDrawDeviceRecord>& records() const { return records_; }

  private:
    std::vector<DDrawDeviceRecord> records_;
};

} // namespace media
