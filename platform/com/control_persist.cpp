// IPersistStreamInit, IPersistPropertyBag, IPersistMemory and
// IPersistStorage of a control. The controls
// keep no persistent properties: a container may initialise, save and load
// them as it does any control.
#include "platform/com/control.h"

namespace com {

HRESULT PersistStreamPart::GetClassID(CLSID* clsid)
{
    if (!clsid)
        return E_POINTER;
    *clsid = *owner->class_->clsid;
    return S_OK;
}

HRESULT PersistStreamPart::IsDirty()
{
    return S_FALSE;
}

HRESULT PersistStreamPart::Load(IStream* stream)
{
    return stream ? S_OK : E_POINTER;
}

HRESULT PersistStreamPart::Save(IStream* stream, BOOL)
{
    return stream ? S_OK : E_POINTER;
}

HRESULT PersistStreamPart::GetSizeMax(ULARGE_INTEGER* size)
{
    if (!size)
        return E_POINTER;
    size->QuadPart = 0;
    return S_OK;
}

HRESULT PersistStreamPart::InitNew()
{
    return S_OK;
}

HRESULT PersistBagPart::GetClassID(CLSID* clsid)
{
    if (!clsid)
        return E_POINTER;
    *clsid = *owner->class_->clsid;
    return S_OK;
}

HRESULT PersistBagPart::InitNew()
{
    return S_OK;
}

HRESULT PersistBagPart::Load(IPropertyBag* bag, IErrorLog*)
{
    return bag ? S_OK : E_POINTER;
}

HRESULT PersistBagPart::Save(IPropertyBag* bag, BOOL, BOOL)
{
    return bag ? S_OK : E_POINTER;
}

HRESULT PersistMemoryPart::GetClassID(CLSID* clsid)
{
    if (!clsid)
        return E_POINTER;
    *clsid = *owner->class_->clsid;
    return S_OK;
}

HRESULT PersistMemoryPart::IsDirty()
{
    return S_FALSE;
}

HRESULT PersistMemoryPart::Load(LPVOID memory, ULONG)
{
    return memory ? S_OK : E_POINTER;
}

HRESULT PersistMemoryPart::Save(LPVOID memory, BOOL, ULONG)
{
    return memory ? S_OK : E_POINTER;
}

HRESULT PersistMemoryPart::GetSizeMax(ULONG* size)
{
    if (!size)
        return E_POINTER;
    *size = 0;
    return S_OK;
}

HRESULT PersistMemoryPart::InitNew()
{
    return S_OK;
}

HRESULT PersistStoragePart::GetClassID(CLSID* clsid)
{
    if (!clsid)
        return E_POINTER;
    *clsid = *owner->class_->clsid;
    return S_OK;
}

HRESULT PersistStoragePart::IsDirty()
{
    return S_FALSE;
}

HRESULT PersistStoragePart::InitNew(IStorage* storage)
{
    return storage ? S_OK : E_POINTER;
}

HRESULT PersistStoragePart::Load(IStorage* storage)
{
    return storage ? S_OK : E_POINTER;
}

HRESULT PersistStoragePart::Save(IStorage* storage, BOOL)
{
    return storage ? S_OK : E_POINTER;
}

HRESULT PersistStoragePart::SaveCompleted(IStorage*)
{
    return S_OK;
}

HRESULT PersistStoragePart::HandsOffStorage()
{
    return S_OK;
}

} // namespace com
