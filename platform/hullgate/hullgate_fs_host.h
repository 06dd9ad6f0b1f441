// The host services of a file-system instance that reaches its disks
// through Hullgate's exported functions: sectors, disk info and wake-up
// from Hullgate, the computer's clock, no traces. The consumer links
// whichever Hullgate it runs on (the DLL, or the exports in tests).
#pragma once

#include "fs/host_services.h"

namespace hullgate {

riri::FsHost hullgate_fs_host(void* context);

} // namespace hullgate
