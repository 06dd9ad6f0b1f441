// The steps of IDispatch::Invoke over type information: find the member
// by dispatch id and call kind, check each argument against (or convert it
// to) its declared type, give the result in the declared type.
#pragma once

#include "platform/com/call_args.h"

#include <oaidl.h>

#include <vector>

namespace com {

// A member's description, released with the object.
class FunctionDesc
{
  public:
    FunctionDesc() = default;
    FunctionDesc(const FunctionDesc&) = delete;
    FunctionDesc& operator=(const FunctionDesc&) = delete;
    ~FunctionDesc();

    // DISP_E_MEMBERNOTFOUND when the type information has no member of
    // that id for this kind of call.
    HRESULT Find(ITypeInfo* info, DISPID id, WORD flags);
    const FUNCDESC& Get() const { return *desc_; }

  private:
    ITypeInfo* info_ = nullptr;
    FUNCDESC* desc_ = nullptr;
};

// The caller's arguments in declared order and types. By-value arguments
// are converted; a by-reference argument must point at its declared type.
class TypedArgs
{
  public:
    TypedArgs() = default;
    TypedArgs(const TypedArgs&) = delete;
    TypedArgs& operator=(const TypedArgs&) = delete;
    ~TypedArgs();

    // DISP_E_BADPARAMCOUNT, DISP_E_NONAMEDARGS, or DISP_E_TYPEMISMATCH with
    // *arg_error the index of the argument in the caller's (reversed) array.
    HRESULT Convert(const FUNCDESC& desc, const DISPPARAMS& params, UINT* arg_error);
    CallArgs Args() const { return CallArgs(values_.data(), static_cast<UINT>(values_.size())); }

  private:
    std::vector<VARIANT> values_;
};

// Moves a member's result into the caller's variant in the declared type;
// the caller may pass no variant.
HRESULT GiveResult(const FUNCDESC& desc, VARIANT* value, VARIANT* result);

} // namespace com
