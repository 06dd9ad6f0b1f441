/*
 * Rejects any name containing a backslash, slash, colon or "..".
 */
#include "mapcontrol/model/map_file_name.h"

namespace quillon {

bool IsPlainFileName(std::wstring_view name)
{
    return name.find_first_of(L"\\/:") == std::wstring_view::npos &&
           name.find(L"..") == std::wstring_view::npos;
}

} // namespace quillon
