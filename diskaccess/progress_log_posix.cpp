/*
 * Off Windows the progress log takes its arguments and writes nothing.
 */
#include "diskaccess/progress_log.h"

namespace dornick {

void LogProgress(const char*, const char*, ...) {}

} // namespace dornick
