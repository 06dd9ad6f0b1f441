// The class object of one control class: a new object per CreateInstance.
// Class objects are made per DllGetClassObject call and counted as module
// locks while they live.
#pragma once

#include "platform/com/module.h"

namespace com {

HRESULT GetClassFactory(const ControlClass& control_class, REFIID iid, void** object);

} // namespace com
