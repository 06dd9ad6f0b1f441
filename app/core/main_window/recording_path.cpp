/*
 * Derives the file name shown for a recording and checks a narrow path's length against the
 * engine's limit.
 */
#include "app/core/main_window/recording_path.h"

namespace kestrin {

ui::WideString RecordingFileName(const ui::WideString& path, bool vehicle_disk)
{
    return path.Mid(path.ReverseFind(vehicle_disk ? L'/' : L'\\') + 1);
}

bool FitsEnginePath(const std::string& narrow_path)
{
    return narrow_path.size() < kEnginePathLimit;
}

} // namespace kestrin
