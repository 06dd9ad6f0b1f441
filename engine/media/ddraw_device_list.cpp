#include "engine/media/ddraw_device_list.h"

#include "engine/base/processor_guard.h"

#include <ddraw.h>

namespace media {
namespace {

BOOL WINAPI AppendDevice(GUID* device, LPSTR, LPSTR, LPVOID context, HMONITOR monitor)
{
    if (device)
        static_cast<std::vector<DDrawDeviceRecord>*>(context)->push_back({*device, monitor});
    return TRUE;
}

} // namespace

DDrawDeviceList::DDrawDeviceList()
{
    // Filled apart and taken only when the enumeration ran to its end.
    std::vector<DDrawDeviceRecord> found;
    if (engine::run_processor_guarded(
            [&found] { DirectDrawEnumerateExA(AppendDevice, &found, DDENUM_ATTACHEDSECONDARYDEVICES); }))
        records_ = found;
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
