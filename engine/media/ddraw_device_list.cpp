#include "engine/media/ddraw_device_list.h"

#include "engine/base/processor_guard.h"

#include <ddraw.h>

namespace media {
namespace {

struct Enumeration
{
    std::vector<DDrawDeviceRecord> found;
    bool whole = true;
};

// DirectDraw calls it in its own frames, which no exception may reach: a
// device that cannot be recorded (no memory) ends the enumeration unfinished.
BOOL WINAPI AppendDevice(GUID* device, LPSTR, LPSTR, LPVOID context, HMONITOR monitor)
{
    auto* enumeration = static_cast<Enumeration*>(context);
    if (!device)
        return TRUE;
    try {
        enumeration->found.push_back({*device, monitor});
        return TRUE;
    } catch (...) {
        OutputDebugStringA("DDrawDeviceList: a device could not be recorded\n");
        enumeration->whole = false;
        return FALSE;
    }
}

} // namespace

DDrawDeviceList::DDrawDeviceList()
{
    // Filled apart and taken only when the enumeration ran to its end.
    Enumeration enumeration;
    if (engine::run_processor_guarded([&enumeration] {
            DirectDrawEnumerateExA(AppendDevice, &enumeration, DDENUM_ATTACHEDSECONDARYDEVICES);
        }) &&
        enumeration.whole)
        records_.swap(enumeration.found);
}

bool DDrawDeviceList::FindDeviceForWindow(HWND window, GUID& device) const
{
    const HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
    device = GUID{};
    for (const DDrawDeviceRecord& record : records_) {
        if (record.monitor == monitor) {
            device = record.device;
            return true;
        }
    }
    return false;
}

} // namespace media
