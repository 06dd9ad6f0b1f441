// IViewObject2 of a control: drawing into a container's device context.
#include "platform/com/control.h"

namespace com {

// Only the content aspect. The target device, its DC and the continue callback are ignored, so
// drawing cannot be interrupted.
HRESULT ViewTearOff::Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC dc, LPCRECTL bounds, LPCRECTL,
                          BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR)
{
    if (aspect != DVASPECT_CONTENT)
        return DV_E_DVASPECT;
    if (!dc || !bounds)
        return E_INVALIDARG;
    // Copies RECTL to RECT field by field, since DrawTo takes a RECT in the DC's units.
    const RECT rect{bounds->left, bounds->top, bounds->right, bounds->bottom};
    owner->DrawTo(dc, rect);
    return S_OK;
}

HRESULT ViewTearOff::GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE** colours)
{
    if (colours)
        *colours = nullptr;
    // S_FALSE with a null palette tells the container the control asks for no colour set.
    return S_FALSE;
}

HRESULT ViewTearOff::Freeze(DWORD, LONG, void*, DWORD*)
{
    return E_NOTIMPL;
}

HRESULT ViewTearOff::Unfreeze(DWORD)
{
    return E_NOTIMPL;
}

HRESULT ViewTearOff::SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink)
{
    // AddRef before Release, so setting the sink already held does not free it in between.
    if (sink)
        sink->AddRef();
    if (owner->view_sink_)
        owner->view_sink_->Release();
    owner->view_sink_ = sink;
    // Kept only to be returned by GetAdvise.
    owner->view_aspects_ = aspects;
    owner->view_advise_flags_ = flags;
    return S_OK;
}

HRESULT ViewTearOff::GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink)
{
    if (aspects)
        *aspects = owner->view_aspects_;
    if (flags)
        *flags = owner->view_advise_flags_;
    if (sink) {
        *sink = owner->view_sink_;
        if (*sink)
            (*sink)->AddRef();
    }
    return S_OK;
}

HRESULT ViewTearOff::GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*, LPSIZEL size)
{
    if (!size)
        return E_POINTER;
    if (aspect != DVASPECT_CONTENT)
        return DV_E_DVASPECT;
    *size = owner->extent_;
    return S_OK;
}

} // namespace com
