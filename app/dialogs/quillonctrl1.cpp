/*
 * Calls the hosted map control's dispatch members by the ids in quillon_ids; DrawLine widens its
 * narrow strings and draws with an empty name.
 */
#include "app/dialogs/quillonctrl1.h"

#include "mapcontrol/quillon_ids.h"

namespace kestrin {

short CQuillonctrl1::GMDrawlineEx(const wchar_t* id, const wchar_t* name, const wchar_t* ptstring,
                                  short bcenter)
{
    ui::DispatchArgs args;
    // Arguments go in declared order: three BSTRs, then a 16-bit integer.
    return Call(quillon::kGMDrawlineEx, args.Bstr(id).Bstr(name).Bstr(ptstring).I2(bcenter));
}

short CQuillonctrl1::GMCloseTipWindow()
{
    ui::DispatchArgs none;
    return Call(quillon::kGMCloseTipWindow, none);
}

void CQuillonctrl1::DrawLine(const std::string& id, const std::string& points, short centre)
{
    GMDrawlineEx(Wide(id).c_str(), L"", Wide(points).c_str(), centre);
}

} // namespace kestrin
