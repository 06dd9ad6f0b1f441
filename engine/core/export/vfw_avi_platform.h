// The AVI writer's platform on Windows: files through AVIFile (vfw32) and
// the MPEG-4 encoder of Ostrel.dll beside the engine, loaded once per process.
#pragma once

#include "engine/core/export/avi_platform.h"

namespace engine {

AviPlatform& WindowsAviPlatform();

} // namespace engine
