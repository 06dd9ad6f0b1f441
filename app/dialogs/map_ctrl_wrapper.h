// What the two map controls of the map window share: the members with the
// same dispatch ids on both (1, 9, 11, 16, 24, 25, 26), called by id
// through the hosted control, and the track step's calls over them. The
// numberings differ from 63 on, so the line and the correction belong to
// each control's own wrapper.
#pragma once

#include "app/dialogs/map_track/track_map.h"
#include "platform/ui/control_host.h"

namespace kestrin {

class CMapCtrlWrapper : public TrackMap
{
  public:
    bool Bind(HWND dialog, int id) { return host_.Bind(dialog, id); }
    HWND Handle() const { return host_.Handle(); }

    short GMSethtmlfilepath(const wchar_t* path, const wchar_t* language);
    short GMDrawpoint(const wchar_t* id, const wchar_t* name, double longitude, double latitude,
                      const wchar_t* des, const wchar_t* hyperlinkfield, const wchar_t* hyperlinkcontent,
                      const wchar_t* gif, short bcenter);
    short GMDeleteallpoints();
    short GMDeletealltrail();
    short GMSetmapcenter(double longitude, double latitude);
    short GMSetmapzoom(short level);
    short GMGetmapcurrentrange(double* longitude, double* latitude, short* level);

    // TrackMap.
    void DrawPoint(const std::string& id, double longitude, double latitude, const std::string& icon,
                   short centre) override;
    void SetMapCenter(double longitude, double latitude) override { GMSetmapcenter(longitude, latitude); }
    void SetMapZoom(short level) override { GMSetmapzoom(level); }
    short GetMapLevel() override;

  protected:
    // A failed call, a dispatch exception included, gives 0.
    short Call(DISPID id, ui::DispatchArgs& args);
    static std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

  private:
    ui::ControlHost host_;
};

} // namespace kestrin
