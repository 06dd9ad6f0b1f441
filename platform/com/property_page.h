// The class object of a property page class: each page object shows the
// class's dialog template from the module inside a property frame. The
// page holds no properties of its own, so it is never dirty.
#pragma once

#include "platform/com/module.h"

namespace com {

HRESULT GetPageFactory(const PageClass& page_class, REFIID iid, void** object);

} // namespace com
