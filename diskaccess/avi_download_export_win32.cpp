// DC_DownloadAvi feeds the engine's stream port 90 of Morvant.dll.
#include "diskaccess/dornick_api.h"

#include "diskaccess/disk_download.h"
#include "diskaccess/engine_stream_port.h"
#include "diskaccess/library_objects.h"
#include "engine/base/export_boundary.h"

long DORNICK_CALL DC_DownloadAvi(const wchar_t* base, const wchar_t* source, std::uint32_t total,
                                 DownloadProgressCallback callback, void* user)
{
    return engine::run_export(__func__, -6L, [&] {
        return dornick::LibraryDownload().DownloadAvi(dornick::EngineStreamPort(), base, source, total,
                                                      callback, user);
    });
}
