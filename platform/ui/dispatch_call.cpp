/*
 * Builds IDispatch argument lists, calls Invoke and reads typed results. DispatchArgs owns its
 * VARIANTs in call order, and Params hands Invoke a reversed shallow copy of them. InvokeDispatch
 * fills a DispatchResult, folds a dispatch exception into its code and description, and journals
 * each call. The result readers convert with VariantChangeType and give 0, false or empty on
 * failure.
 */
#include "platform/ui/dispatch_call.h"

#include "platform/ui/dispatch_journal.h"

#include <cstdio>

namespace ui {

DispatchArgs::~DispatchArgs()
{
    // Only values_ is cleared, because reversed_ holds shallow copies of the same VARIANTs, so
    // each string and object reference is freed once.
    for (VARIANT& value : values_)
        VariantClear(&value);
}

// The reference points into values_ and holds only until the next Add, so each caller writes
// through it at once.
VARIANT& DispatchArgs::Add(VARTYPE type)
{
    VARIANT value;
    VariantInit(&value);
    V_VT(&value) = type;
    values_.push_back(value);
    return values_.back();
}

DispatchArgs& DispatchArgs::I2(short value)
{
    V_I2(&Add(VT_I2)) = value;
    return *this;
}

DispatchArgs& DispatchArgs::I4(long value)
{
    V_I4(&Add(VT_I4)) = value;
    return *this;
}

DispatchArgs& DispatchArgs::UI4(unsigned long value)
{
    V_UI4(&Add(VT_UI4)) = value;
    return *this;
}

DispatchArgs& DispatchArgs::R4(float value)
{
    V_R4(&Add(VT_R4)) = value;
    return *this;
}

DispatchArgs& DispatchArgs::R8(double value)
{
    V_R8(&Add(VT_R8)) = value;
    return *this;
}

DispatchArgs& DispatchArgs::Bool(bool value)
{
    V_BOOL(&Add(VT_BOOL)) = value ? VARIANT_TRUE : VARIANT_FALSE;
    return *this;
}

DispatchArgs& DispatchArgs::Bstr(const wchar_t* value)
{
    V_BSTR(&Add(VT_BSTR)) = SysAllocString(value ? value : L"");
    return *this;
}

DispatchArgs& DispatchArgs::I2Ref(short* value)
{
    V_I2REF(&Add(VT_BYREF | VT_I2)) = value;
    return *this;
}

DispatchArgs& DispatchArgs::I4Ref(long* value)
{
    V_I4REF(&Add(VT_BYREF | VT_I4)) = value;
    return *this;
}

DispatchArgs& DispatchArgs::R8Ref(double* value)
{
    V_R8REF(&Add(VT_BYREF | VT_R8)) = value;
    return *this;
}

DispatchArgs& DispatchArgs::R4Ref(float* value)
{
    V_R4REF(&Add(VT_BYREF | VT_R4)) = value;
    return *this;
}

DispatchArgs& DispatchArgs::Dispatch(IDispatch* value)
{
    if (value)
        value->AddRef();
    V_DISPATCH(&Add(VT_DISPATCH)) = value;
    return *this;
}

DispatchArgs& DispatchArgs::Missing()
{
    // A VT_ERROR holding DISP_E_PARAMNOTFOUND is Automation's mark for an optional argument left
    // out.
    V_ERROR(&Add(VT_ERROR)) = DISP_E_PARAMNOTFOUND;
    return *this;
}

DISPPARAMS DispatchArgs::Params(bool property_put)
{
    // Invoke wants the last argument first: I4(3) then I2(1) go out as I2:1, I4:3. The result
    // points into reversed_ and put_id_, so it holds while this object lives and until Params is
    // called again.
    reversed_.assign(values_.rbegin(), values_.rend());
    DISPPARAMS params{};
    params.rgvarg = reversed_.empty() ? nullptr : reversed_.data();
    params.cArgs = static_cast<UINT>(reversed_.size());
    // A put names its value with DISPID_PROPERTYPUT as the one named argument, which is rgvarg[0],
    // the last argument added.
    if (property_put) {
        params.rgdispidNamedArgs = &put_id_;
        params.cNamedArgs = 1;
    }
    return params;
}

std::string DispatchArgs::Describe() const
{
    std::string text;
    for (const VARIANT& value : values_) {
        if (!text.empty())
            text += ' ';
        text += DescribeVariant(value);
    }
    return text;
}

IDispatch* DispatchResult::Object() const
{
    // The caller owns the reference added here and must release it.
    if (FAILED(hr) || V_VT(&value_) != VT_DISPATCH || !V_DISPATCH(&value_))
        return nullptr;
    V_DISPATCH(&value_)->AddRef();
    return V_DISPATCH(&value_);
}

bool DispatchResult::As(VARTYPE type, VARIANT* out) const
{
    VariantInit(out);
    return SUCCEEDED(hr) && SUCCEEDED(VariantChangeType(out, const_cast<VARIANT*>(&value_), 0, type));
}

long DispatchResult::I4() const
{
    VARIANT v;
    return As(VT_I4, &v) ? V_I4(&v) : 0;
}

short DispatchResult::I2() const
{
    VARIANT v;
    return As(VT_I2, &v) ? V_I2(&v) : 0;
}

unsigned long DispatchResult::UI4() const
{
    VARIANT v;
    return As(VT_UI4, &v) ? V_UI4(&v) : 0;
}

double DispatchResult::R8() const
{
    VARIANT v;
    return As(VT_R8, &v) ? V_R8(&v) : 0.0;
}

bool DispatchResult::Bool() const
{
    VARIANT v;
    return As(VT_BOOL, &v) && V_BOOL(&v) != VARIANT_FALSE;
}

std::wstring DispatchResult::Text() const
{
    VARIANT v;
    if (!As(VT_BSTR, &v))
        return std::wstring();
    std::wstring text(V_BSTR(&v) ? V_BSTR(&v) : L"");
    VariantClear(&v);
    return text;
}

void InvokeDispatch(IDispatch* dispatch, const wchar_t* label, DISPID id, WORD flags, DispatchArgs& args,
                    DispatchResult* result)
{
    // Frees the value of an earlier call, so one result object can be reused.
    VariantClear(result->Value());
    result->description.clear();
    DISPPARAMS params = args.Params((flags & DISPATCH_PROPERTYPUT) != 0);
    EXCEPINFO exception{};
    UINT arg_error = 0;
    // A put asks for no value, so the value stays VT_EMPTY. A null dispatch fails with
    // E_NOINTERFACE without calling anything, and the call is still journaled.
    result->hr = dispatch ? dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                                             (flags & DISPATCH_PROPERTYPUT) ? nullptr : result->Value(),
                                             &exception, &arg_error)
                          : E_NOINTERFACE;
    if (result->hr == DISP_E_EXCEPTION) {
        if (exception.pfnDeferredFillIn)
            exception.pfnDeferredFillIn(&exception);
        // The control's own code, when it gave one, says more than the wrapper's.
        if (FAILED(exception.scode))
            result->hr = exception.scode;
        if (exception.bstrDescription)
            result->description = exception.bstrDescription;
        // The record's strings belong to the caller of Invoke and are freed whether they were used
        // or not.
        SysFreeString(exception.bstrSource);
        SysFreeString(exception.bstrDescription);
        SysFreeString(exception.bstrHelpFile);
    }
    JournalDispatch(label, id, flags, args.Describe(), result->hr, *result->Value());
}

} // namespace ui
