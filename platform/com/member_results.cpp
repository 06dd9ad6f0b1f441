#include "platform/com/member_results.h"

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
    V_BSTR(result) = SysAllocStringLen(value.data(), static_cast<UINT>(value.size()));
}

} // namespace com
