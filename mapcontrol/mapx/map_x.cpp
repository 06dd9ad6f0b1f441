/*
 * Creates the MapX control in a host window and wraps its dispatch calls. Create resolves the
 * ProgID and attaches the host's dispatch interface. Every other method packs its arguments and
 * invokes a fixed DISPID through MapxObject.
 */
#include "mapcontrol/mapx/map_x.h"

#include <olectl.h>

namespace quillon {

bool CMapX::Create(HWND parent, const RECT& rect, int id)
{
    try {
        const CLSID clsid = MapxClassId(kMapProgId);
        if (!host_.Create(clsid, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, rect, parent, id))
            return false;
    } catch (const MapxError&) {
        return false;
    }
    IDispatch* dispatch = host_.Dispatch();
    // The added reference is the one AttachDispatch takes over and ReleaseDispatch later drops.
    if (dispatch)
        dispatch->AddRef();
    AttachDispatch(dispatch);
    return dispatch != nullptr;
}

void CMapX::ConvertCoord(float* screen_x, float* screen_y, double* x, double* y, short direction)
{
    ui::DispatchArgs args;
    // By-reference arguments let MapX write the converted pair back through the pointers.
    args.R4Ref(screen_x).R4Ref(screen_y).R8Ref(x).R8Ref(y).I2(direction);
    Method(34, args);
}

void CMapX::ZoomTo(double zoom, double x, double y)
{
    ui::DispatchArgs args;
    args.R8(zoom).R8(x).R8(y);
    Method(35, args);
}

void CMapX::CreateCustomTool(short number, short type, short cursor)
{
    ui::DispatchArgs args;
    args.I2(number).I2(type).I2(cursor);
    Method(36, args);
}

double CMapX::Distance(double x1, double y1, double x2, double y2)
{
    ui::DispatchArgs args;
    args.R8(x1).R8(y1).R8(x2).R8(y2);
    ui::DispatchResult result;
    // Uses Call rather than Method so that the returned double can be read.
    Call(37, DISPATCH_METHOD, args, &result);
    return result.R8();
}

void CMapX::Pan(float dx, float dy)
{
    ui::DispatchArgs args;
    args.R4(dx).R4(dy);
    Method(64, args);
}

void CMapX::Refresh()
{
    ui::DispatchArgs none;
    Method(DISPID_REFRESH, none);
}

} // namespace quillon
