/*
 * Forwards position correction and line drawing to the web-map control's dispatch members, packing
 * each argument with its variant type. DrawLine widens narrow strings and passes an empty name.
 */
#include "app/dialogs/belvashctrl1.h"

#include "platform/belvash/belvash_ids.h"

namespace kestrin {

short CBelvashctrl1::GMErrorToCorrect(double latitude, double longitude, double* corrected_latitude,
                                      double* corrected_longitude)
{
    ui::DispatchArgs args;
    // The corrected position comes back through the two by-reference doubles, not through the
    // returned short.
    return Call(belvash::kGMErrorToCorrect,
                args.R8(latitude).R8(longitude).R8Ref(corrected_latitude).R8Ref(corrected_longitude));
}

short CBelvashctrl1::GMDrawlineEx(const wchar_t* id, const wchar_t* name, const wchar_t* ptstring,
                                  short bcenter)
{
    ui::DispatchArgs args;
    return Call(belvash::kGMDrawlineEx, args.Bstr(id).Bstr(name).Bstr(ptstring).I2(bcenter));
}

void CBelvashctrl1::DrawLine(const std::string& id, const std::string& points, short centre)
{
    GMDrawlineEx(Wide(id).c_str(), L"", Wide(points).c_str(), centre);
}

} // namespace kestrin
