/*
 * Does the type-information work of an Invoke. FunctionDesc::Find scans a type's functions for one
 * with the call's dispatch id and invoke kind, and keeps its FUNCDESC until destruction.
 * TypedArgs::Convert checks the named arguments and the count against that description, then
 * builds the arguments in declared order, converting by-value ones and checking by-reference ones.
 * GiveResult converts the member's result to the declared return type and clears the member's
 * variant. Both of those take the FUNCDESC that Find holds.
 */
#include "platform/com/typed_invoke.h"

namespace com {
namespace {

INVOKEKIND KindOf(WORD flags)
{
    // PUT and PUTREF both look for INVOKE_PROPERTYPUT. Flags with none of the tested bits set look
    // for a property get.
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF))
        return INVOKE_PROPERTYPUT;
    if (flags & DISPATCH_METHOD)
        return INVOKE_FUNC;
    return INVOKE_PROPERTYGET;
}

// A VT_PTR parameter is passed by reference to its pointed type.
bool ByReference(const TYPEDESC& type, VARTYPE* pointee)
{
    if (type.vt != VT_PTR || !type.lptdesc)
        return false;
    *pointee = type.lptdesc->vt;
    return true;
}

} // namespace

FunctionDesc::~FunctionDesc()
{
    if (desc_)
        info_->ReleaseFuncDesc(desc_);
}

HRESULT FunctionDesc::Find(ITypeInfo* info, DISPID id, WORD flags)
{
    TYPEATTR* attributes = nullptr;
    if (!info || FAILED(info->GetTypeAttr(&attributes)))
        return E_UNEXPECTED;
    const WORD count = attributes->cFuncs;
    info->ReleaseTypeAttr(attributes);
    // A method call may also read a property, as automation clients do.
    const INVOKEKIND wanted = KindOf(flags);
    // Flags of DISPATCH_METHOD | DISPATCH_PROPERTYGET match either a function or a getter with
    // this id. The first match in table order wins.
    const bool get_too = wanted == INVOKE_FUNC && (flags & DISPATCH_PROPERTYGET);
    for (UINT i = 0; i < count; ++i) {
        FUNCDESC* desc = nullptr;
        if (FAILED(info->GetFuncDesc(i, &desc)))
            continue;
        if (desc->memid == id && (desc->invkind == wanted || (get_too && desc->invkind == INVOKE_PROPERTYGET))) {
            info_ = info;
            desc_ = desc;
            return S_OK;
        }
        // Non-matching descriptions are released at once. The match stays owned by this object
        // until its destructor.
        info->ReleaseFuncDesc(desc);
    }
    return DISP_E_MEMBERNOTFOUND;
}

TypedArgs::~TypedArgs()
{
    // Clearing a VT_BYREF copy frees nothing of the caller's; only converted or copied values are
    // freed.
    for (VARIANT& value : values_)
        VariantClear(&value);
}

HRESULT TypedArgs::Convert(const FUNCDESC& desc, const DISPPARAMS& params, UINT* arg_error)
{
    const bool put = desc.invkind == INVOKE_PROPERTYPUT;
    const UINT named = put ? 1 : 0;
    // A put needs exactly one named argument, DISPID_PROPERTYPUT, and any other call needs none.
    // Too many gives DISP_E_NONAMEDARGS, while too few or a wrong id gives DISP_E_PARAMNOTFOUND.
    if (params.cNamedArgs != named || (put && params.rgdispidNamedArgs[0] != DISPID_PROPERTYPUT))
        return params.cNamedArgs > named ? DISP_E_NONAMEDARGS : DISP_E_PARAMNOTFOUND;
    const UINT count = static_cast<UINT>(desc.cParams);
    // The count must match exactly: an optional parameter still needs an argument.
    if (params.cArgs != count)
        return DISP_E_BADPARAMCOUNT;
    values_.resize(count);
    for (VARIANT& value : values_)
        VariantInit(&value);
    for (UINT i = 0; i < count; ++i) {
        // rgvarg is reversed. With 3 arguments, declared parameter 0 is rgvarg[2], and a put's
        // value, the last parameter, is rgvarg[0].
        const UINT from = count - 1 - i;
        const VARIANT& given = params.rgvarg[from];
        const TYPEDESC& type = desc.lprgelemdescParam[i].tdesc;
        VARTYPE pointee = VT_EMPTY;
        HRESULT hr;
        if (ByReference(type, &pointee)) {
            hr = V_VT(&given) == (VT_BYREF | pointee) && V_BYREF(&given) ? S_OK : DISP_E_TYPEMISMATCH;
            if (SUCCEEDED(hr))
                values_[i] = given; // the caller's pointer, not owned
        } else if (type.vt == VT_VARIANT) {
            // Taken as given, a missing optional argument too.
            hr = VariantCopy(&values_[i], const_cast<VARIANT*>(&given));
        } else {
            // For example, VT_BSTR "12" with a declared VT_I4 becomes 12. A failure of any kind is
            // reported as DISP_E_TYPEMISMATCH at the caller's index.
            hr = VariantChangeType(&values_[i], const_cast<VARIANT*>(&given), 0, type.vt);
        }
        if (FAILED(hr)) {
            if (arg_error)
                *arg_error = from;
            return DISP_E_TYPEMISMATCH;
        }
    }
    return S_OK;
}

HRESULT GiveResult(const FUNCDESC& desc, VARIANT* value, VARIANT* result)
{
    const VARTYPE declared = desc.elemdescFunc.tdesc.vt;
    HRESULT hr = S_OK;
    if (result) {
        // A VT_VOID or VT_HRESULT member leaves the result VT_EMPTY.
        VariantInit(result);
        if (declared != VT_VOID && declared != VT_HRESULT)
            hr = VariantChangeType(result, value, 0, declared);
    }
    // The member's value is cleared on every path, even with no result variant or a failed
    // conversion.
    VariantClear(value);
    return hr;
}

} // namespace com
