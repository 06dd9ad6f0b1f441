#include "app/core/gps_preread.h"

#include "app/core/ansi_text.h"
#include "app/core/app_messages.h"
#include "app/core/engine_callback.h"
#include "app/core/gps_record.h"
#include "app/core/posted_block.h"
#include "engine/core/api/play_api.h"
#include "platform/scrivel/scrivel.h"

namespace kestrin {

namespace {

// The main window's handle is the user value.
void __stdcall OnTrackGps(const std::uint8_t* data, const PLAY_GPS_INFO* info, void* user)
{
    RunCallback(L"OnTrackGps", [&] {
        std::unique_ptr<GpsRecord> record = CopyGpsRecord(data, info ? info->nLength : 0);
        if (HasGpsFix(*record))
            PostHeapBlock(static_cast<HWND>(user), WM_PREVIEW_GPS_DATA, 0, std::move(record));
    });
}

// False when the engine refused: an open port then stays open.
bool ClosePort(GpsPreviewPort& port)
{
    const bool closed = PLAY_CloseFile(PORT_GPS_PREVIEW) != 0;
    port.open = port.open && !closed;
    return closed;
}

} // namespace

int ReadGpsTrack(HWND main_window, int* busy, const ui::WideString& path, GpsPreviewPort& port)
{
    if (busy)
        *busy = 1;
    // The engine opens no port that is open.
    const bool port_free = !port.open || ClosePort(port);
    int result = port_free && PLAY_OpenFile(PORT_GPS_PREVIEW, WideToAnsi(path).c_str()) ? 1 : 0;
    if (result) {
        port.open = true;
        result = PLAY_SetGPSCallBack(PORT_GPS_PREVIEW, &OnTrackGps, main_window) &&
                         PLAY_Play(PORT_GPS_PREVIEW, nullptr)
                     ? 1
                     : 0;
        if (!result)
            StopGpsTrack(port);
    }
    if (busy)
        *busy = 0;
    return result;
}

void StopGpsTrack(GpsPreviewPort& port)
{
    // The first fix closed it before the time-out came.
    if (!port.open)
        return;
    const bool stopped = PLAY_Stop(PORT_GPS_PREVIEW) != 0;
    const bool closed = ClosePort(port);
    if (!stopped || !closed)
        WriteLogA(3, "", "StopGpsTrack", "PLAY_Stop or PLAY_CloseFile failed");
}

} // namespace kestrin
