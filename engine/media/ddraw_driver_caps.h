// The driver capabilities of each DirectDraw device, kept for the process
// once read. Under Wine every DirectDraw object made starts a Direct3D
// device, about 0.4 s on the calling thread: a render whose driver lacks
// what it needs would make one at every play only to learn that again.
#pragma once

#include <ddraw.h>

namespace media {

class DDrawDeviceList;

// The device that drives the window's monitor; all zero for the default
// display device.
GUID DeviceOfWindow(const DDrawDeviceList* devices, HWND window);

// True, with the capabilities, once they were noted for the device.
bool KnownDriverCaps(const GUID& device, DDCAPS* caps);
void NoteDriverCaps(const GUID& device, const DDCAPS& caps);

} // namespace media
