// Process-wide objects of the main program that are made with its statics
// and released in reverse order at exit.
#pragma once

#include "platform/ui/critical_section.h"
#include "platform/ui/wide_string.h"

namespace kestrin {

// The recording store's time tolerance: 3 seconds, in days.
extern const double kRecordTimeTolerance;
// The local update description, and the newer one being fetched.
extern const ui::WideString g_strVersionFile;
extern const ui::WideString g_strNewVersionFile;
// Guards the making of the play-mode singleton.
extern ui::CriticalSection g_playModeLock;

} // namespace kestrin
