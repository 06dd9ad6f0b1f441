// The arguments of one dispatch call after they were checked against the
// declared types: in declared order, each exactly of its declared type (a
// by-reference argument still points at the caller's value).
#pragma once

#include <windows.h>

#include <oleauto.h>

namespace com {

class CallArgs
{
  public:
    CallArgs(const VARIANT* values, UINT count) : values_(values), count_(count) {}

    UINT Count() const { return count_; }
    long I4(UINT n) const { return V_I4(&values_[n]); }
    short I2(UINT n) const { return V_I2(&values_[n]); }
    unsigned long UI4(UINT n) const { return V_UI4(&values_[n]); }
    bool Bool(UINT n) const { return V_BOOL(&values_[n]) != VARIANT_FALSE; }
    double R8(UINT n) const { return V_R8(&values_[n]); }
    float R4(UINT n) const { return V_R4(&values_[n]); }
    BSTR Bstr(UINT n) const { return V_BSTR(&values_[n]); }
    short* I2Ref(UINT n) const { return V_I2REF(&values_[n]); }
    long* I4Ref(UINT n) const { return V_I4REF(&values_[n]); }
    double* R8Ref(UINT n) const { return V_R8REF(&values_[n]); }
    float* R4Ref(UINT n) const { return V_R4REF(&values_[n]); }
    IDispatch* Dispatch(UINT n) const { return V_DISPATCH(&values_[n]); }
    const VARIANT& Value(UINT n) const { return values_[n]; }

  private:
    const VARIANT* values_;
    UINT count_;
};

} // namespace com
