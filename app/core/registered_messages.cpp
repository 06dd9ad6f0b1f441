/*
 * Gets each message's id from the system by its name during static initialization.
 */
#include "app/core/registered_messages.h"

namespace kestrin {

const UINT WM_GPSDATACALLBACK = RegisterWindowMessageW(L"GPSDATACALLBACK");
const UINT WM_RETURNDATACALLBACK = RegisterWindowMessageW(L"RETURNDATACALLBACK");

} // namespace kestrin
