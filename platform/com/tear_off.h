// One interface of a COM object that has several: the interface's methods
// live in a tear-off, whose IUnknown is its owner's, so the object keeps one
// identity and one reference count.
#pragma once

#include <unknwn.h>

namespace com {

template <class Interface, class Owner> struct TearOff : Interface
{
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        return owner->QueryInterface(iid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return owner->AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return owner->Release(); }
    Owner* owner = nullptr;
};

} // namespace com
