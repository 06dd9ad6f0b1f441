// Self-registration of a control module: its type library, then for each
// class the class id key (in-process server, apartment threading, ProgID,
// control, misc status, type library, version) and the ProgID key, then
// each property page class (name, in-process server, ProgID both ways). A
// failure leaves nothing of the module registered.
#pragma once

#include <windows.h>

namespace com {

// S_OK, SELFREG_E_TYPELIB or SELFREG_E_CLASS.
HRESULT RegisterModule();
HRESULT UnregisterModule();

} // namespace com
