/*
 * Helpers a member uses to fill its result and to fail with a description that Invoke picks up
 * from the thread's error object. The setters overwrite the type without clearing, so they expect
 * the empty VARIANT that CallMember prepares.
 */
#include "platform/com/member_results.h"

#include <oaidl.h>

namespace com {

void SetI4(VARIANT* result, long value)
{
    V_VT(result) = VT_I4;
    V_I4(result) = value;
}

void SetI2(VARIANT* result, short value)
{
    V_VT(result) = VT_I2;
    V_I2(result) = value;
}

void SetR8(VARIANT* result, double value)
{
    V_VT(result) = VT_R8;
    V_R8(result) = value;
}

void SetBool(VARIANT* result, bool value)
{
    V_VT(result) = VT_BOOL;
    V_BOOL(result) = value ? VARIANT_TRUE : VARIANT_FALSE;
}

void SetText(VARIANT* result, const std::wstring& value)
{
    V_VT(result) = VT_BSTR;
    // Takes the exact length, so embedded nulls are kept in the text.
    V_BSTR(result) = SysAllocStringLen(value.data(), static_cast<UINT>(value.size()));
}

// Returns code, so a member can write return FailWith(...). If no error object can be made, the
// code is returned with no description.
HRESULT FailWith(HRESULT code, const std::wstring& description)
{
    ICreateErrorInfo* create = nullptr;
    if (FAILED(CreateErrorInfo(&create)))
        return code;
    create->SetDescription(const_cast<LPOLESTR>(description.c_str()));
    IErrorInfo* info = nullptr;
    if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
        // SetErrorInfo holds its own reference, so this one is released at once.
        SetErrorInfo(0, info);
        info->Release();
    }
    create->Release();
    return code;
}

} // namespace com
