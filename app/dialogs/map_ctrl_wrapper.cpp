/*
 * Calls members of a hosted map control by dispatch id. Each method packs its arguments into
 * DispatchArgs in the member's order and hands them to Call, which returns the call's result as a
 * short. The TrackMap overrides build on these, filling in the arguments the track does not use.
 */
#include "app/dialogs/map_ctrl_wrapper.h"

// The shared members carry the vector map's ids, which the web map takes too.
#include "mapcontrol/quillon_ids.h"

namespace kestrin {

short CMapCtrlWrapper::Call(DISPID id, ui::DispatchArgs& args)
{
    ui::DispatchResult result;
    // The result is read as a short whatever the call did; the header's rule is that a failed call
    // gives 0.
    host_.CallMethod(id, args, &result);
    return result.I2();
}

short CMapCtrlWrapper::GMSethtmlfilepath(const wchar_t* path, const wchar_t* language)
{
    ui::DispatchArgs args;
    return Call(quillon::kGMSethtmlfilepath, args.Bstr(path).Bstr(language));
}

short CMapCtrlWrapper::GMDrawpoint(const wchar_t* id, const wchar_t* name, double longitude, double latitude,
                                   const wchar_t* des, const wchar_t* hyperlinkfield,
                                   const wchar_t* hyperlinkcontent, const wchar_t* gif, short bcenter)
{
    ui::DispatchArgs args;
    args.Bstr(id).Bstr(name).R8(longitude).R8(latitude).Bstr(des).Bstr(hyperlinkfield).Bstr(hyperlinkcontent);
    // The nine arguments go in the member's order: id, name, the two coordinates, description, the
    // two link fields, icon and centring flag.
    return Call(quillon::kGMDrawpoint, args.Bstr(gif).I2(bcenter));
}

short CMapCtrlWrapper::GMDeleteallpoints()
{
    ui::DispatchArgs none;
    return Call(quillon::kGMDeleteallpoints, none);
}

short CMapCtrlWrapper::GMDeletealltrail()
{
    ui::DispatchArgs none;
    return Call(quillon::kGMDeletealltrail, none);
}

short CMapCtrlWrapper::GMSetmapcenter(double longitude, double latitude)
{
    ui::DispatchArgs args;
    return Call(quillon::kGMSetmapcenter, args.R8(longitude).R8(latitude));
}

short CMapCtrlWrapper::GMSetmapzoom(short level)
{
    ui::DispatchArgs args;
    return Call(quillon::kGMSetmapzoom, args.I2(level));
}

short CMapCtrlWrapper::GMGetmapcurrentrange(double* longitude, double* latitude, short* level)
{
    ui::DispatchArgs args;
    // The three arguments are passed by reference so the control can write the range and level
    // back.
    return Call(quillon::kGMGetmapcurrentrange, args.R8Ref(longitude).R8Ref(latitude).I2Ref(level));
}

void CMapCtrlWrapper::DrawPoint(const std::string& id, double longitude, double latitude,
                                const std::string& icon, short centre)
{
    // A track point has no name, description or links, only its id, place and icon.
    GMDrawpoint(Wide(id).c_str(), L"", longitude, latitude, L"", L"", L"", Wide(icon).c_str(), centre);
}

short CMapCtrlWrapper::GetMapLevel()
{
    double longitude = 0, latitude = 0;
    short level = 0;
    // level stays 0 unless the control writes it.
    GMGetmapcurrentrange(&longitude, &latitude, &level);
    return level;
}

} // namespace kestrin
