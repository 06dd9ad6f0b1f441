/*
 * Builds the VARIANT arguments of one event in declared order and lays them out in the reverse
 * order Invoke takes. Each setter appends a typed value through Add and returns the object for
 * chaining. The destructor clears every value, which frees the texts and releases the dispatch
 * pointers taken. Params must be called after the last Add, since it copies the list as it stands.
 */
#include "platform/com/event_args.h"

namespace com {

EventArgs::~EventArgs()
{
    for (VARIANT& value : values_)
        VariantClear(&value);
}

VARIANT& EventArgs::Add(VARTYPE type)
{
    VARIANT value;
    VariantInit(&value);
    V_VT(&value) = type;
    // The returned reference lasts only until the next Add, since push_back may move the vector.
    // Each setter writes its value before returning, which keeps this safe.
    values_.push_back(value);
    return values_.back();
}

EventArgs& EventArgs::I4(long value)
{
    V_I4(&Add(VT_I4)) = value;
    return *this;
}

EventArgs& EventArgs::I2(short value)
{
    V_I2(&Add(VT_I2)) = value;
    return *this;
}

EventArgs& EventArgs::Bool(bool value)
{
    V_BOOL(&Add(VT_BOOL)) = value ? VARIANT_TRUE : VARIANT_FALSE;
    return *this;
}

EventArgs& EventArgs::Bstr(const wchar_t* value)
{
    V_BSTR(&Add(VT_BSTR)) = SysAllocString(value);
    return *this;
}

EventArgs& EventArgs::UI2(unsigned short value)
{
    V_UI2(&Add(VT_UI2)) = value;
    return *this;
}

EventArgs& EventArgs::UI4(unsigned long value)
{
    V_UI4(&Add(VT_UI4)) = value;
    return *this;
}

EventArgs& EventArgs::R4(float value)
{
    V_R4(&Add(VT_R4)) = value;
    return *this;
}

EventArgs& EventArgs::R8(double value)
{
    V_R8(&Add(VT_R8)) = value;
    return *this;
}

EventArgs& EventArgs::Dispatch(IDispatch* value)
{
    if (value)
        value->AddRef();
    V_DISPATCH(&Add(VT_DISPATCH)) = value;
    return *this;
}

EventArgs& EventArgs::BoolRef(VARIANT_BOOL* value)
{
    V_BOOLREF(&Add(VT_BYREF | VT_BOOL)) = value;
    return *this;
}

EventArgs& EventArgs::R4Ref(float* value)
{
    V_R4REF(&Add(VT_BYREF | VT_R4)) = value;
    return *this;
}

DISPPARAMS EventArgs::Params()
{
    // Shallow copies that share strings and pointers with values_, which alone owns them;
    // reversed_ is never cleared. For I4(1).Bool(true), rgvarg[0] is the bool and rgvarg[1] is 1.
    reversed_.assign(values_.rbegin(), values_.rend());
    DISPPARAMS params{};
    // With no arguments, rgvarg is null and cArgs is 0. The result is valid until the next Add or
    // Params.
    params.rgvarg = reversed_.empty() ? nullptr : reversed_.data();
    params.cArgs = static_cast<UINT>(reversed_.size());
    return params;
}

} // namespace com
