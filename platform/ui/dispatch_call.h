// Calls into a control through IDispatch with typed arguments, as the
// wrappers of hosted controls make them. A failed call, a dispatch
// exception included, comes back as a failure result, never thrown. Every
// call is appended to the journal file named by KESTRIN_DISPATCH_JOURNAL
// when that is set (tests read it).
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>
#include <vector>

namespace ui {

// Arguments in call order; texts are copied and freed with the object.
class DispatchArgs
{
  public:
    DispatchArgs() = default;
    DispatchArgs(const DispatchArgs&) = delete;
    DispatchArgs& operator=(const DispatchArgs&) = delete;
    ~DispatchArgs();

    DispatchArgs& I2(short value);
    DispatchArgs& I4(long value);
    DispatchArgs& UI4(unsigned long value);
    DispatchArgs& R4(float value);
    DispatchArgs& R8(double value);
    DispatchArgs& Bool(bool value);
    DispatchArgs& Bstr(const wchar_t* value);
    // By reference: the callee writes through the pointer.
    DispatchArgs& I2Ref(short* value);
    DispatchArgs& I4Ref(long* value);
    DispatchArgs& R8Ref(double* value);
    DispatchArgs& R4Ref(float* value);
    // An object; the arguments hold a reference until they are freed.
    DispatchArgs& Dispatch(IDispatch* value);
    // An optional argument left out.
    DispatchArgs& Missing();

    // Invoke's form: last argument first.
    DISPPARAMS Params(bool property_put);
    // "I4:3 I2:1 BSTR:"x"" for the journal.
    std::string Describe() const;

  private:
    VARIANT& Add(VARTYPE type);
    std::vector<VARIANT> values_;
    std::vector<VARIANT> reversed_;
    DISPID put_id_ = DISPID_PROPERTYPUT;
};

// A call's outcome: the result code and the value, read in a type.
class DispatchResult
{
  public:
    DispatchResult() { VariantInit(&value_); }
    DispatchResult(const DispatchResult&) = delete;
    DispatchResult& operator=(const DispatchResult&) = delete;
    ~DispatchResult() { VariantClear(&value_); }

    HRESULT hr = E_FAIL;
    // What the control said of a failed call (its exception record's
    // description), or empty.
    std::wstring description;
    bool Succeeded() const { return SUCCEEDED(hr); }
    VARIANT* Value() { return &value_; }
    // The value converted; 0 (or empty) when the call failed or the value
    // does not convert.
    long I4() const;
    short I2() const;
    unsigned long UI4() const;
    double R8() const;
    bool Bool() const;
    std::wstring Text() const;
    // The object given back, with a reference of its own; null when the
    // value is no object.
    IDispatch* Object() const;

  private:
    bool As(VARTYPE type, VARIANT* out) const;
    VARIANT value_;
};

// flags: DISPATCH_METHOD, DISPATCH_PROPERTYGET or DISPATCH_PROPERTYPUT.
// label names the control in the journal.
void InvokeDispatch(IDispatch* dispatch, const wchar_t* label, DISPID id, WORD flags, DispatchArgs& args,
                    DispatchResult* result);

} // namespace ui
