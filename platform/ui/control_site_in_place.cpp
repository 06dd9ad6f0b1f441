// The in-place site and the frame a hosted control is activated in: the
// host window is its parent, the top-level window its frame.
#include "platform/ui/control_site.h"

namespace ui {

// The host window is the parent window that the control is activated in.
HRESULT InPlaceSiteTearOff::GetWindow(HWND* window)
{
    if (!window)
        return E_POINTER;
    *window = owner->host_;
    return S_OK;
}

HRESULT InPlaceSiteTearOff::ContextSensitiveHelp(BOOL)
{
    return E_NOTIMPL;
}

HRESULT InPlaceSiteTearOff::CanInPlaceActivate()
{
    return S_OK;
}

HRESULT InPlaceSiteTearOff::OnInPlaceActivate()
{
    // Fetched once, on activation; the in_place_ check stops a repeated call from overwriting a
    // reference already held.
    if (!owner->in_place_ && owner->object_)
        owner->object_->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&owner->in_place_));
    return S_OK;
}

HRESULT InPlaceSiteTearOff::OnUIActivate()
{
    return S_OK;
}

HRESULT InPlaceSiteTearOff::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                             LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO info)
{
    // All five outputs are required; if any is null the call fails before anything is written.
    if (!frame || !document || !position || !clip || !info)
        return E_POINTER;
    *frame = &owner->frame_;
    (*frame)->AddRef();
    *document = nullptr;
    // Position and clip are both the host's whole client area, so the control fills it.
    GetClientRect(owner->host_, position);
    *clip = *position;
    info->fMDIApp = FALSE;
    // The top-level window stands as the frame, and no accelerator table is offered.
    info->hwndFrame = GetAncestor(owner->host_, GA_ROOT);
    info->haccel = nullptr;
    info->cAccelEntries = 0;
    return S_OK;
}

HRESULT InPlaceSiteTearOff::Scroll(SIZE)
{
    // S_FALSE: the host does not scroll.
    return S_FALSE;
}

HRESULT InPlaceSiteTearOff::OnUIDeactivate(BOOL)
{
    return S_OK;
}

HRESULT InPlaceSiteTearOff::OnInPlaceDeactivate()
{
    // Gives back the reference OnInPlaceActivate took; Resize and ControlWindow then do nothing.
    if (owner->in_place_) {
        owner->in_place_->Release();
        owner->in_place_ = nullptr;
    }
    return S_OK;
}

HRESULT InPlaceSiteTearOff::DiscardUndoState()
{
    return S_OK;
}

HRESULT InPlaceSiteTearOff::DeactivateAndUndo()
{
    if (owner->in_place_)
        owner->in_place_->UIDeactivate();
    return S_OK;
}

HRESULT InPlaceSiteTearOff::OnPosRectChange(LPCRECT position)
{
    if (!position)
        return E_POINTER;
    // The control's requested rectangle is granted as it is, as both position and clip.
    if (owner->in_place_)
        owner->in_place_->SetObjectRects(position, position);
    return S_OK;
}

HRESULT FrameTearOff::GetWindow(HWND* window)
{
    if (!window)
        return E_POINTER;
    *window = GetAncestor(owner->host_, GA_ROOT);
    return S_OK;
}

HRESULT FrameTearOff::ContextSensitiveHelp(BOOL)
{
    return E_NOTIMPL;
}

HRESULT FrameTearOff::GetBorder(LPRECT)
{
    // No toolbar or border space is offered to the control.
    return INPLACE_E_NOTOOLSPACE;
}

HRESULT FrameTearOff::RequestBorderSpace(LPCBORDERWIDTHS)
{
    return INPLACE_E_NOTOOLSPACE;
}

HRESULT FrameTearOff::SetBorderSpace(LPCBORDERWIDTHS)
{
    return S_OK;
}

HRESULT FrameTearOff::SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR)
{
    return S_OK;
}

HRESULT FrameTearOff::InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS)
{
    return E_NOTIMPL;
}

HRESULT FrameTearOff::SetMenu(HMENU, HOLEMENU, HWND)
{
    // Accepted without showing any menu; InsertMenus and RemoveMenus report E_NOTIMPL.
    return S_OK;
}

HRESULT FrameTearOff::RemoveMenus(HMENU)
{
    return E_NOTIMPL;
}

HRESULT FrameTearOff::SetStatusText(LPCOLESTR)
{
    return S_OK;
}

HRESULT FrameTearOff::EnableModeless(BOOL)
{
    return S_OK;
}

HRESULT FrameTearOff::TranslateAccelerator(LPMSG, WORD)
{
    // S_FALSE: the frame has no accelerators of its own.
    return S_FALSE;
}

} // namespace ui
