// The wrapper of the hosted web-map control. Its line member is 68; it
// also corrects positions (63).
#pragma once

#include "app/dialogs/map_ctrl_wrapper.h"

namespace kestrin {

class CBelvashctrl1 : public CMapCtrlWrapper
{
  public:
    short GMErrorToCorrect(double latitude, double longitude, double* corrected_latitude,
                           double* corrected_longitude);
    short GMDrawlineEx(const wchar_t* id, const wchar_t* name, const wchar_t* ptstring, short bcenter);

    void DrawLine(const std::string& id, const std::string& points, short centre) override;
    void ErrorToCorrect(double latitude, double longitude, double* corrected_latitude,
                        double* corrected_longitude) override
    {
        GMErrorToCorrect(latitude, longitude, corrected_latitude, corrected_longitude);
    }
};

} // namespace kestrin
