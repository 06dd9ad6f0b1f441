// The wrapper of the hosted vector-map control. Its line member is 67 and
// its 68 closes the tip window; it takes no correction.
#pragma once

#include "app/dialogs/map_ctrl_wrapper.h"

namespace kestrin {

class CQuillonctrl1 : public CMapCtrlWrapper
{
  public:
    short GMDrawlineEx(const wchar_t* id, const wchar_t* name, const wchar_t* ptstring, short bcenter);
    short GMCloseTipWindow();

    void DrawLine(const std::string& id, const std::string& points, short centre) override;
    // The vector map's positions need no correction.
    void ErrorToCorrect(double latitude, double longitude, double* corrected_latitude,
                        double* corrected_longitude) override
    {
        *corrected_latitude = latitude;
        *corrected_longitude = longitude;
    }
};

} // namespace kestrin
