/*
 * Tests a name for separators and "..", and cuts an address after its last '/'.
 */
#include "app/core/update/plain_name.h"

namespace kestrin {

bool IsPlainName(const ui::WideString& name)
{
    if (name.IsEmpty() || name.Find(L"..") >= 0)
        return false;
    for (const wchar_t c : name.str())
        if (c == L'\\' || c == L'/' || c == L':')
            return false;
    return true;
}

ui::WideString LastPathPart(const ui::WideString& address)
{
    // With no '/', ReverseFind gives -1, so Mid starts at 0.
    return address.Mid(address.ReverseFind(L'/') + 1);
}

} // namespace kestrin
