// Reading the host's arguments of a GM method.
#pragma once

#include "platform/com/call_args.h"

#include <string_view>

namespace quillon {

// A text argument; a null text reads as empty.
inline std::wstring_view TextArg(const com::CallArgs& args, UINT n)
{
    const BSTR text = args.Bstr(n);
    return text ? std::wstring_view(text, SysStringLen(text)) : std::wstring_view();
}

} // namespace quillon
