// The exported snapshot of a caller's picture.
#include "engine/core/api/play_api.h"

#include "engine/base/export_boundary.h"
#include "engine/core/export/snapshot_file.h"

using engine::run_export;

// The type argument is ignored; the picture, its size and dimensions go unchanged to
// WriteBmpSnapshot.
PLAY_API std::uint32_t __stdcall PLAY_ConvertToBmpFile(const std::uint8_t* picture, std::uint32_t size,
                                                       std::uint32_t width, std::uint32_t height,
                                                       std::uint32_t /*type*/, const char* path)
{
    // 1 when the snapshot was written; 0 when it failed or when run_export stopped an exception.
    return run_export(__func__, 0u,
                      [&] { return engine::WriteBmpSnapshot(picture, size, width, height, path) ? 1 : 0; });
}
