// The vector-map component reads its installation from the registry; the
// program points it at the copy in "map\MapInfo" beside the executable.
#pragma once

#include <windows.h>

namespace kestrin {

// HKEY_LOCAL_MACHINE key of the component's settings.
extern const wchar_t kMapXSettingsKey[];

// Writes the five values, stopping at the first that fails; TRUE only when
// all five were written (FALSE also without the right to make the key).
BOOL RegisterMapXSettings();

} // namespace kestrin
