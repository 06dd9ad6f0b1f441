// IDispatch of a control over its type information, and IProvideClassInfo2.
#include "platform/com/control.h"
#include "platform/com/stopped_exception.h"
#include "platform/com/typed_invoke.h"

#include <olectl.h>

namespace com {
namespace {

// The description a failing member left with SetErrorInfo, or null.
BSTR TakeErrorDescription()
{
    // GetErrorInfo answers S_FALSE when no error object is set, so only S_OK counts. It also takes
    // the thread's error object away, so a later call finds none.
    IErrorInfo* info = nullptr;
    if (GetErrorInfo(0, &info) != S_OK || !info)
        return nullptr;
    BSTR description = nullptr;
    // The caller owns the returned string. Invoke passes it on as the EXCEPINFO description or
    // frees it.
    info->GetDescription(&description);
    info->Release();
    return description;
}

} // namespace

HRESULT DispatchTearOff::GetTypeInfoCount(UINT* count)
{
    // There is one type description: the dispatch interface's, which Initialise loads.
    if (!count)
        return E_POINTER;
    *count = 1;
    return S_OK;
}

HRESULT DispatchTearOff::GetTypeInfo(UINT index, LCID, ITypeInfo** info)
{
    if (!info)
        return E_POINTER;
    *info = nullptr;
    // Index 0 is the only one, matching the count of one above.
    if (index != 0)
        return DISP_E_BADINDEX;
    *info = owner->dispatch_info_;
    (*info)->AddRef();
    return S_OK;
}

HRESULT DispatchTearOff::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    // IDispatch requires IID_NULL here; any other interface id is refused before the lookup.
    if (!IsEqualIID(iid, IID_NULL))
        return DISP_E_UNKNOWNINTERFACE;
    // Names resolve against the type library, so the ids a caller gets are the ones the member
    // table must be keyed by.
    return DispGetIDsOfNames(owner->dispatch_info_, names, count, ids);
}

HRESULT DispatchTearOff::Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                EXCEPINFO* exception, UINT* arg_error)
{
    if (!IsEqualIID(iid, IID_NULL))
        return DISP_E_UNKNOWNINTERFACE;
    if (!params)
        return E_INVALIDARG;
    // The member may make its caller let go of the control.
    const Control::Hold hold(*owner);
    // Stay S_OK and null unless a path below ends in DISP_E_EXCEPTION.
    HRESULT code = S_OK;
    BSTR description = nullptr;
    HRESULT hr;
    // Nothing thrown by a member may leave through COM. Any exception becomes DISP_E_EXCEPTION,
    // with the code and text from the StoppedException helpers.
    try {
        hr = CallMember(id, flags, *params, result, arg_error, &code, &description);
    } catch (...) {
        code = StoppedExceptionResult();
        description = StoppedExceptionDescription();
        hr = DISP_E_EXCEPTION;
    }
    // With an EXCEPINFO, the description's ownership passes to the caller. Without one, the string
    // is freed here.
    if (hr == DISP_E_EXCEPTION && exception) {
        *exception = EXCEPINFO{};
        exception->scode = code;
        exception->bstrSource = SysAllocString(owner->class_->prog_id);
        exception->bstrDescription = description;
    } else {
        SysFreeString(description);
    }
    return hr;
}

HRESULT DispatchTearOff::CallMember(DISPID id, WORD flags, const DISPPARAMS& params, VARIANT* result,
                                    UINT* arg_error, HRESULT* code, BSTR* description)
{
    FunctionDesc desc;
    // Find's failure is returned unchanged, so the table is never searched for an id or kind the
    // type library lacks.
    HRESULT hr = desc.Find(owner->dispatch_info_, id, flags);
    if (FAILED(hr))
        return hr;
    // The table is searched with the kind from the type description, not with the raw flags.
    const Member* member = owner->FindMember(id, desc.Get().invkind);
    if (!member)
        return DISP_E_MEMBERNOTFOUND;
    TypedArgs args;
    // A failed conversion returns before BeforeMember, so neither hook sees a call whose arguments
    // could not be typed.
    hr = args.Convert(desc.Get(), params, arg_error);
    if (FAILED(hr))
        return hr;
    VARIANT value;
    VariantInit(&value);
    // Clears any stale error object, so the description taken after a failure is the one this
    // member left.
    SetErrorInfo(0, nullptr);
    hr = owner->BeforeMember(id, member->kind);
    if (SUCCEEDED(hr))
        hr = member->call(*owner, args.Args(), &value);
    // Runs even when BeforeMember refused the call; value is then still VT_EMPTY.
    owner->MemberCalled(id, member->kind, args.Args(), value, hr);
    // GiveResult turns the value into the declared type. A failure there is reported like a
    // failing member.
    if (SUCCEEDED(hr))
        hr = GiveResult(desc.Get(), &value, result);
    else
        VariantClear(&value);
    // Every failure after conversion (refusal, member, result conversion) becomes
    // DISP_E_EXCEPTION, with the original HRESULT as code.
    if (SUCCEEDED(hr))
        return S_OK;
    *code = hr;
    *description = TakeErrorDescription();
    return DISP_E_EXCEPTION;
}

HRESULT ClassInfoTearOff::GetClassInfo(ITypeInfo** info)
{
    if (!info)
        return E_POINTER;
    *info = owner->class_info_;
    (*info)->AddRef();
    return S_OK;
}

HRESULT ClassInfoTearOff::GetGUID(DWORD kind, GUID* guid)
{
    if (!guid)
        return E_POINTER;
    // Only the default source dispatch iid is answered; any other kind gets GUID_NULL and
    // E_INVALIDARG.
    if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) {
        *guid = GUID_NULL;
        return E_INVALIDARG;
    }
    *guid = owner->events_iid_;
    return S_OK;
}

HRESULT ConnectionPointContainerTearOff::EnumConnectionPoints(IEnumConnectionPoints** points)
{
    // There is no enumerator, so a container must ask for the point by interface id.
    if (points)
        *points = nullptr;
    return E_NOTIMPL;
}

HRESULT ConnectionPointContainerTearOff::FindConnectionPoint(REFIID iid, IConnectionPoint** point)
{
    if (!point)
        return E_POINTER;
    *point = nullptr;
    // The control has one connection point, for its default source interface.
    if (!IsEqualIID(iid, owner->events_iid_))
        return CONNECT_E_NOCONNECTION;
    *point = &owner->events_;
    (*point)->AddRef();
    return S_OK;
}

} // namespace com
