// The journal of dispatch calls: when KESTRIN_DISPATCH_JOURNAL names a
// file, each call through the call helper appends one line to it:
//   <control> <dispid> <method|get|put> [<args>] -> <hr> <result>
// with arguments and result as TYPE:value (I4:3, BSTR:"text", I2&:1).
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>

namespace ui {

std::string DescribeVariant(const VARIANT& value);
void JournalDispatch(const wchar_t* label, DISPID id, WORD flags, const std::string& args, HRESULT hr,
                     const VARIANT& result);

} // namespace ui
