#include "app/core/gps_preread.h"

#include "app/core/ansi_text.h"
#include "app/core/app_messages.h"
#include "app/core/engine_callback.h"
#include "app/core/gps_record.h"
#include "app/core/posted_block.h"
#include "engine/core/api/play_api.h"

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

} // namespace

int ReadGpsTrack(HWND main_window, int* busy, const ui::WideString& path)
{
    if (busy)
        *busy = 1;
    int result = PLAY_OpenFile(PORT_GPS_PREVIEW, WideToAnsi(path).c_str()) ? 1 : 0;
    if (result) {
        result = PLAY_SetGPSCallBack(PORT_GPS_PREVIEW, &OnTrackGps, main_window) &&
                         PLAY_Play(PORT_GPS_PREVIEW, nullptr)
                     ? 1
                     : 0;
        if (!result) {
            PLAY_Stop(PORT_GPS_PREVIEW);
            PLAY_CloseFile(PORT_GPS_PREVIEW);
        }
    }
    if (busy)
        *busy = 0;
    return result;
}

} // namespace kestrin
