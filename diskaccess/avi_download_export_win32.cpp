// DC_DownloadAvi feeds the engine's stream port 90 of Morvant.dll.
#include "diskaccess/dornick_api.h"

#include "diskaccess/disk_download.h"
#include "diskaccess/engine_stream_port.h"
#include "diskaccess/library_objects.h"
#include "engine/base/export_boundary.h"

long DORNICK_CALL DC_DownloadAvi(const wchar_t* base, const wchar_t* source, std::uint32_t total,
                                 DownloadProgressCallback callback, void* user)
{
    dornick::CDiskDownload& download = dornick::LibraryDownload();
    // Every answer of the download is nonzero: 0 is a stopped one.
    const long answer = engine::run_export(__func__, 0L, [&] {
        return download.DownloadAvi(dornick::EngineStreamPort(), base, source, total, callback, user);
    });
    return answer != 0 ? answer : download.StoppedAviAnswer();
}
