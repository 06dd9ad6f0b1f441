/*
 * Reads the arguments of one event call by their declared position. At maps a position onto
 * Invoke's reversed array. By-value readers convert a copy with VariantChangeType, while
 * by-reference readers hand out the sender's pointer only when the type matches exactly.
 */
#include "platform/ui/event_sink.h"

#include <string>

namespace ui {

const VARIANT* EventCall::At(UINT n) const
{
    // Invoke's arguments arrive last first.
    return n < params_.cArgs ? &params_.rgvarg[params_.cArgs - 1 - n] : nullptr;
}

bool EventCall::As(UINT n, VARTYPE type, VARIANT* out) const
{
    VariantInit(out);
    const VARIANT* value = At(n);
    // out starts as VT_EMPTY, so a failed conversion leaves nothing to free.
    return value && SUCCEEDED(VariantChangeType(out, const_cast<VARIANT*>(value), 0, type));
}

VARTYPE EventCall::Type(UINT n) const
{
    const VARIANT* value = At(n);
    // The type keeps VT_BYREF, so a by-reference long reads as VT_BYREF | VT_I4.
    return value ? V_VT(value) : VT_EMPTY;
}

long EventCall::I4(UINT n) const
{
    VARIANT v;
    return As(n, VT_I4, &v) ? V_I4(&v) : 0;
}

short EventCall::I2(UINT n) const
{
    VARIANT v;
    return As(n, VT_I2, &v) ? V_I2(&v) : 0;
}

bool EventCall::Bool(UINT n) const
{
    VARIANT v;
    return As(n, VT_BOOL, &v) && V_BOOL(&v) != VARIANT_FALSE;
}

double EventCall::R8(UINT n) const
{
    VARIANT v;
    return As(n, VT_R8, &v) ? V_R8(&v) : 0.0;
}

std::wstring EventCall::Text(UINT n) const
{
    VARIANT v;
    if (!As(n, VT_BSTR, &v))
        return std::wstring();
    std::wstring text(V_BSTR(&v) ? V_BSTR(&v) : L"");
    VariantClear(&v);
    return text;
}

short* EventCall::I2Ref(UINT n) const
{
    const VARIANT* value = At(n);
    // A by-value short gives null here, not a pointer to a copy.
    return value && V_VT(value) == (VT_BYREF | VT_I2) ? V_I2REF(value) : nullptr;
}

long* EventCall::I4Ref(UINT n) const
{
    const VARIANT* value = At(n);
    return value && V_VT(value) == (VT_BYREF | VT_I4) ? V_I4REF(value) : nullptr;
}

double* EventCall::R8Ref(UINT n) const
{
    const VARIANT* value = At(n);
    return value && V_VT(value) == (VT_BYREF | VT_R8) ? V_R8REF(value) : nullptr;
}

VARIANT_BOOL* EventCall::BoolRef(UINT n) const
{
    const VARIANT* value = At(n);
    return value && V_VT(value) == (VT_BYREF | VT_BOOL) ? V_BOOLREF(value) : nullptr;
}

IDispatch* EventCall::Dispatch(UINT n) const
{
    const VARIANT* value = At(n);
    // Both a plain and a by-reference object are returned without a reference of their own.
    if (value && V_VT(value) == VT_DISPATCH)
        return V_DISPATCH(value);
    return value && V_VT(value) == (VT_BYREF | VT_DISPATCH) && V_DISPATCHREF(value) ? *V_DISPATCHREF(value)
                                                                                    : nullptr;
}

} // namespace ui
