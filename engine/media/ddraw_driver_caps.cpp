/*
 * Keeps the DirectDraw capabilities read for each device GUID for the life of the process, in a
 * fixed table guarded by one lock. DeviceOfWindow gives the GUID to look up. KnownDriverCaps
 * copies stored caps out, and NoteDriverCaps stores them after a read.
 */
#include "engine/media/ddraw_driver_caps.h"

#include "engine/base/auto_lock.h"
#include "engine/media/ddraw_device_list.h"

namespace media {
namespace {

// More devices than monitors a machine drives; past that a device is read
// anew each time.
constexpr int kKeptDevices = 16;

struct KeptCaps
{
    GUID device;
    DDCAPS caps;
};

engine::CriticalSection g_kept_lock;
KeptCaps g_kept[kKeptDevices];
int g_kept_count = 0;

} // namespace

GUID DeviceOfWindow(const DDrawDeviceList* devices, HWND window)
{
    GUID device{};
    if (devices)
        devices->FindDeviceForWindow(window, device);
    return device;
}

bool KnownDriverCaps(const GUID& device, DDCAPS* caps)
{
    engine::CAutoLock lock(g_kept_lock);
    for (int i = 0; i < g_kept_count; ++i) {
        if (IsEqualGUID(g_kept[i].device, device)) {
            *caps = g_kept[i].caps;
            return true;
        }
    }
    return false;
}

void NoteDriverCaps(const GUID& device, const DDCAPS& caps)
{
    engine::CAutoLock lock(g_kept_lock);
    // The first caps noted for a device are kept, and a repeat note for that device is ignored.
    for (int i = 0; i < g_kept_count; ++i)
        if (IsEqualGUID(g_kept[i].device, device))
            return;
    // Once 16 devices are stored nothing more is kept, so any further device is never found and is
    // read again each time.
    if (g_kept_count < kKeptDevices)
        g_kept[g_kept_count++] = {device, caps};
}

} // namespace media
