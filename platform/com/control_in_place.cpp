// IOleInPlaceObject and IOleControl of a control.
#include "platform/com/control.h"

namespace com {

HRESULT InPlaceObjectTearOff::GetWindow(HWND* window)
{
    if (!window)
        return E_POINTER;
    *window = owner->window_;
    // A null window means the control is not in-place active, and that is reported as E_FAIL.
    return *window ? S_OK : E_FAIL;
}

HRESULT InPlaceObjectTearOff::ContextSensitiveHelp(BOOL)
{
    return E_NOTIMPL;
}

HRESULT InPlaceObjectTearOff::InPlaceDeactivate()
{
    // Destroys the window and tells the site through Control::InPlaceDeactivate.
    owner->InPlaceDeactivate();
    return S_OK;
}

HRESULT InPlaceObjectTearOff::UIDeactivate()
{
    return S_OK;
}

HRESULT InPlaceObjectTearOff::SetObjectRects(LPCRECT position, LPCRECT)
{
    if (!position)
        return E_POINTER;
    // With no window the call still succeeds, but the position is not kept for a later activation.
    if (owner->window_)
        MoveWindow(owner->window_, position->left, position->top, position->right - position->left,
                   position->bottom - position->top, TRUE);
    return S_OK;
}

HRESULT InPlaceObjectTearOff::ReactivateAndUndo()
{
    return INPLACE_E_NOTUNDOABLE;
}

HRESULT OleControlTearOff::GetControlInfo(CONTROLINFO* info)
{
    if (!info)
        return E_POINTER;
    info->hAccel = nullptr;
    info->cAccel = 0;
    info->dwFlags = 0;
    return S_OK;
}

HRESULT OleControlTearOff::OnMnemonic(MSG*)
{
    return S_OK;
}

HRESULT OleControlTearOff::OnAmbientPropertyChange(DISPID)
{
    return S_OK;
}

HRESULT OleControlTearOff::FreezeEvents(BOOL freeze)
{
    // Counts nested freezes. An unfreeze with none outstanding is floored at zero. For example, 0
    // becomes -1 and is reset to 0.
    owner->events_frozen_ += freeze ? 1 : -1;
    if (owner->events_frozen_ < 0)
        owner->events_frozen_ = 0;
    return S_OK;
}

} // namespace com
