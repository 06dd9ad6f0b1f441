// The client site, the control site and the ambient properties of a
// hosted control.
#include "platform/ui/control_site.h"

#include <olectl.h>

namespace ui {

HRESULT ClientSiteTearOff::SaveObject()
{
    // No persistence: the container never saves the control.
    return E_NOTIMPL;
}

HRESULT ClientSiteTearOff::GetMoniker(DWORD, DWORD, IMoniker** moniker)
{
    if (moniker)
        *moniker = nullptr;
    return E_NOTIMPL;
}

HRESULT ClientSiteTearOff::GetContainer(IOleContainer** container)
{
    if (container)
        *container = nullptr;
    // There is no container object, so the control cannot enumerate siblings through it.
    return E_NOINTERFACE;
}

HRESULT ClientSiteTearOff::ShowObject()
{
    return S_OK;
}

HRESULT ClientSiteTearOff::OnShowWindow(BOOL)
{
    return S_OK;
}

HRESULT ClientSiteTearOff::RequestNewObjectLayout()
{
    return E_NOTIMPL;
}

HRESULT OleControlSiteTearOff::OnControlInfoChanged()
{
    return S_OK;
}

HRESULT OleControlSiteTearOff::LockInPlaceActive(BOOL)
{
    return S_OK;
}

HRESULT OleControlSiteTearOff::GetExtendedControl(IDispatch** control)
{
    if (control)
        *control = nullptr;
    return E_NOTIMPL;
}

HRESULT OleControlSiteTearOff::TransformCoords(POINTL*, POINTF*, DWORD)
{
    return E_NOTIMPL;
}

HRESULT OleControlSiteTearOff::TranslateAccelerator(MSG*, DWORD)
{
    // S_FALSE: the container did not handle the key, so the control processes it.
    return S_FALSE;
}

HRESULT OleControlSiteTearOff::OnFocus(BOOL)
{
    return S_OK;
}

HRESULT OleControlSiteTearOff::ShowPropertyFrame()
{
    return E_NOTIMPL;
}

HRESULT AmbientTearOff::GetTypeInfoCount(UINT* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT AmbientTearOff::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    if (info)
        *info = nullptr;
    return E_NOTIMPL;
}

HRESULT AmbientTearOff::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    // Ambient properties are reached only by their standard dispatch ids, never by name.
    return E_NOTIMPL;
}

HRESULT AmbientTearOff::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                               UINT*)
{
    // Only property reads are served; a put, a method call or a null result gets
    // DISP_E_MEMBERNOTFOUND.
    if (!(flags & DISPATCH_PROPERTYGET) || !result)
        return DISP_E_MEMBERNOTFOUND;
    // Initialised first, so an id that is not served still leaves result VT_EMPTY.
    VariantInit(result);
    switch (id) {
    case DISPID_AMBIENT_USERMODE:
        V_VT(result) = VT_BOOL;
        // User mode is true: the control behaves as at run time, not in design mode.
        V_BOOL(result) = VARIANT_TRUE;
        return S_OK;
    case DISPID_AMBIENT_UIDEAD:
    // Hatching, grab handles, default-button look, message reflection and a dead UI all read
    // false.
    case DISPID_AMBIENT_SHOWHATCHING:
    case DISPID_AMBIENT_SHOWGRABHANDLES:
    case DISPID_AMBIENT_DISPLAYASDEFAULT:
    case DISPID_AMBIENT_MESSAGEREFLECT:
        V_VT(result) = VT_BOOL;
        V_BOOL(result) = VARIANT_FALSE;
        return S_OK;
    case DISPID_AMBIENT_LOCALEID:
        V_VT(result) = VT_I4;
        // The user's default locale, given as a 32-bit LCID.
        V_I4(result) = static_cast<LONG>(GetUserDefaultLCID());
        return S_OK;
    case DISPID_AMBIENT_BACKCOLOR:
        V_VT(result) = VT_I4;
        // COLORREF values from the system's button face and text colours, matching the
        // COLOR_BTNFACE background of an empty host.
        V_I4(result) = static_cast<LONG>(GetSysColor(COLOR_BTNFACE));
        return S_OK;
    case DISPID_AMBIENT_FORECOLOR:
        V_VT(result) = VT_I4;
        V_I4(result) = static_cast<LONG>(GetSysColor(COLOR_BTNTEXT));
        return S_OK;
    default:
        // Any other ambient is reported absent, so the control uses its own default.
        return DISP_E_MEMBERNOTFOUND;
    }
}

} // namespace ui
