// Port 90 of Morvant.dll, which the library links.
#pragma once

#include "diskaccess/stream_port.h"

namespace dornick {

StreamPort& EngineStreamPort();

} // namespace dornick
