/*
 * Defines the process-wide constants, file names and play-mode lock that static_objects.h
 * declares.
 */
#include "app/core/static_objects.h"

namespace kestrin {

const double kRecordTimeTolerance = 1.0 / 28800;
const ui::WideString g_strVersionFile(L"version.xml");
const ui::WideString g_strNewVersionFile(L"version_new.xml");
ui::CriticalSection g_playModeLock;

} // namespace kestrin
