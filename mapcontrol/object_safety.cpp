/*
 * Answers IObjectSafety queries for the control that owner points to, which must be set before
 * either method runs. Both methods check through QueryInterface that the control implements the
 * interface. They accept only IDispatch for untrusted callers and the four persistence interfaces
 * for untrusted data.
 */
#include "mapcontrol/object_safety.h"

namespace quillon {
namespace {

bool Implements(com::Control& control, REFIID iid)
{
    IUnknown* object = nullptr;
    if (FAILED(control.QueryInterface(iid, reinterpret_cast<void**>(&object))))
        return false;
    // Drops the reference QueryInterface added; only the answer is kept.
    object->Release();
    return true;
}

bool IsPersistence(REFIID iid)
{
    return IsEqualIID(iid, IID_IPersistPropertyBag) || IsEqualIID(iid, IID_IPersistStreamInit) ||
           IsEqualIID(iid, IID_IPersistStorage) || IsEqualIID(iid, IID_IPersistMemory);
}

} // namespace

HRESULT XObjectSafety::GetInterfaceSafetyOptions(REFIID iid, DWORD* supported, DWORD* enabled)
{
    if (!supported || !enabled)
        return E_POINTER;
    *supported = INTERFACESAFE_FOR_UNTRUSTED_CALLER | INTERFACESAFE_FOR_UNTRUSTED_DATA;
    *enabled = 0;
    // Both outputs are already written, even when the call fails below.
    if (!Implements(*owner, iid))
        return E_NOINTERFACE;
    if (IsEqualIID(iid, IID_IDispatch))
        *enabled = INTERFACESAFE_FOR_UNTRUSTED_CALLER;
    else if (IsPersistence(iid))
        *enabled = INTERFACESAFE_FOR_UNTRUSTED_DATA;
    else
        return E_NOINTERFACE;
    return S_OK;
}

HRESULT XObjectSafety::SetInterfaceSafetyOptions(REFIID iid, DWORD mask, DWORD enabled)
{
    // Clearing nothing is accepted for any interface, implemented or not.
    if (mask == 0 && enabled == 0)
        return S_OK;
    if (!Implements(*owner, iid))
        return E_FAIL;
    // Only the exact single option is accepted: IDispatch with both flags in mask gives E_FAIL.
    if (IsEqualIID(iid, IID_IDispatch) && mask == INTERFACESAFE_FOR_UNTRUSTED_CALLER &&
        enabled == INTERFACESAFE_FOR_UNTRUSTED_CALLER)
        return S_OK;
    if (IsPersistence(iid) && mask == INTERFACESAFE_FOR_UNTRUSTED_DATA &&
        enabled == INTERFACESAFE_FOR_UNTRUSTED_DATA)
        return S_OK;
    return E_FAIL;
}

} // namespace quillon
