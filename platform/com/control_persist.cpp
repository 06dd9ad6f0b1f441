// IPersistStreamInit, IPersistPropertyBag, IPersistMemory and
// IPersistStorage of a control. The controls
// keep no persistent properties: a container may initialise, save and load
// them as it does any control.
#include "platform/com/control.h"

namespace com {

// Each persistence interface reports the class id through class_, so Initialise must have run
// first.
HRESULT PersistStreamTearOff::GetClassID(CLSID* clsid)
{
    if (!clsid)
        return E_POINTER;
    *clsid = *owner->class_->clsid;
    return S_OK;
}

HRESULT PersistStreamTearOff::IsDirty()
{
    // S_FALSE means never dirty: there are no properties, so a container has nothing to save.
    return S_FALSE;
}

HRESULT PersistStreamTearOff::Load(IStream* stream)
{
    // Reads nothing and leaves the stream position where it was. A null stream is the only
    // failure.
    return stream ? S_OK : E_POINTER;
}

HRESULT PersistStreamTearOff::Save(IStream* stream, BOOL)
{
    return stream ? S_OK : E_POINTER;
}

HRESULT PersistStreamTearOff::GetSizeMax(ULARGE_INTEGER* size)
{
    if (!size)
        return E_POINTER;
    // Zero, matching a Save that writes no bytes.
    size->QuadPart = 0;
    return S_OK;
}

HRESULT PersistStreamTearOff::InitNew()
{
    return S_OK;
}

HRESULT PersistBagTearOff::GetClassID(CLSID* clsid)
{
    if (!clsid)
        return E_POINTER;
    *clsid = *owner->class_->clsid;
    return S_OK;
}

HRESULT PersistBagTearOff::InitNew()
{
    return S_OK;
}

HRESULT PersistBagTearOff::Load(IPropertyBag* bag, IErrorLog*)
{
    // No property is read from the bag, and the error log is never written.
    return bag ? S_OK : E_POINTER;
}

HRESULT PersistBagTearOff::Save(IPropertyBag* bag, BOOL, BOOL)
{
    return bag ? S_OK : E_POINTER;
}

HRESULT PersistMemoryTearOff::GetClassID(CLSID* clsid)
{
    if (!clsid)
        return E_POINTER;
    *clsid = *owner->class_->clsid;
    return S_OK;
}

HRESULT PersistMemoryTearOff::IsDirty()
{
    return S_FALSE;
}

HRESULT PersistMemoryTearOff::Load(LPVOID memory, ULONG)
{
    // The size is ignored, since no bytes are read or written.
    return memory ? S_OK : E_POINTER;
}

HRESULT PersistMemoryTearOff::Save(LPVOID memory, BOOL, ULONG)
{
    return memory ? S_OK : E_POINTER;
}

HRESULT PersistMemoryTearOff::GetSizeMax(ULONG* size)
{
    if (!size)
        return E_POINTER;
    *size = 0;
    return S_OK;
}

HRESULT PersistMemoryTearOff::InitNew()
{
    return S_OK;
}

HRESULT PersistStorageTearOff::GetClassID(CLSID* clsid)
{
    if (!clsid)
        return E_POINTER;
    *clsid = *owner->class_->clsid;
    return S_OK;
}

HRESULT PersistStorageTearOff::IsDirty()
{
    return S_FALSE;
}

HRESULT PersistStorageTearOff::InitNew(IStorage* storage)
{
    // The storage is not kept, so SaveCompleted and HandsOffStorage have nothing to take or
    // release.
    return storage ? S_OK : E_POINTER;
}

HRESULT PersistStorageTearOff::Load(IStorage* storage)
{
    return storage ? S_OK : E_POINTER;
}

HRESULT PersistStorageTearOff::Save(IStorage* storage, BOOL)
{
    return storage ? S_OK : E_POINTER;
}

HRESULT PersistStorageTearOff::SaveCompleted(IStorage*)
{
    return S_OK;
}

HRESULT PersistStorageTearOff::HandsOffStorage()
{
    return S_OK;
}

} // namespace com
