// The result a member hands back to its caller, one VARIANT type each.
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

} // namespace com
