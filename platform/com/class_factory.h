// The class object of one control class: a new object per CreateInstance.
// Class objects are made per DllGetClassObject call and counted as module
// locks while they live.
#pragma once

#include "platform/com/module.h"

namespace com {

HRESULT GetClassFactory(const ControlClass& control_class, REFIID iid, void** object);

// Makes one object of object_class (no aggregation) and queries it for iid.
using CreateObject = HRESULT (*)(const void* object_class, REFIID iid, void** object);
// A class object whose CreateInstance calls create with object_class.
HRESULT MakeClassFactory(const void* object_class, CreateObject create, REFIID iid, void** object);

} // namespace com
