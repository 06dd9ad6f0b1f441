// The result a member hands back to its caller, one VARIANT type each, or
// its failure.
#pragma once

#include <windows.h>

#include <oleauto.h>

#include <string>

namespace com {

void SetI4(VARIANT* result, long value);
void SetI2(VARIANT* result, short value);
void SetR8(VARIANT* result, double value);
void SetBool(VARIANT* result, bool value);
void SetText(VARIANT* result, const std::wstring& value);
// A failure with the words the caller's exception record carries to it.
HRESULT FailWith(HRESULT code, const std::wstring& description);

} // namespace com
