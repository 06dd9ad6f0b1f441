// A text the host handed in: a null BSTR is the empty text.
#pragma once

#include <windows.h>

#include <oleauto.h>

namespace quillon {

inline const wchar_t* HostText(BSTR text)
{
    return text ? text : L"";
}

} // namespace quillon
