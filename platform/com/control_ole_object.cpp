// IOleObject of a control: the site, the verbs that activate it in place,
// its extent and misc status.
#include "platform/com/control.h"

namespace com {

HRESULT OleObjectTearOff::SetClientSite(IOleClientSite* site)
{
    // AddRef before Release, so handing in the site already held does not free it in between. A
    // null site drops the current one.
    if (site)
        site->AddRef();
    if (owner->client_site_)
        owner->client_site_->Release();
    owner->client_site_ = site;
    return S_OK;
}

HRESULT OleObjectTearOff::GetClientSite(IOleClientSite** site)
{
    if (!site)
        return E_POINTER;
    *site = owner->client_site_;
    if (*site)
        (*site)->AddRef();
    return S_OK;
}

HRESULT OleObjectTearOff::SetHostNames(LPCOLESTR, LPCOLESTR)
{
    return S_OK;
}

HRESULT OleObjectTearOff::Close(DWORD)
{
    // Deactivates first, then tells advise sinks of the close. The save option is ignored, since
    // nothing is persisted.
    owner->InPlaceDeactivate();
    if (owner->advise_holder_)
        owner->advise_holder_->SendOnClose();
    return S_OK;
}

HRESULT OleObjectTearOff::SetMoniker(DWORD, IMoniker*)
{
    return E_NOTIMPL;
}

HRESULT OleObjectTearOff::GetMoniker(DWORD, DWORD, IMoniker** moniker)
{
    if (moniker)
        *moniker = nullptr;
    return E_NOTIMPL;
}

HRESULT OleObjectTearOff::InitFromData(IDataObject*, BOOL, DWORD)
{
    return E_NOTIMPL;
}

HRESULT OleObjectTearOff::GetClipboardData(DWORD, IDataObject** data)
{
    if (data)
        *data = nullptr;
    return E_NOTIMPL;
}

HRESULT OleObjectTearOff::DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND parent, LPCRECT rect)
{
    switch (verb) {
    // All four verbs activate in place. Only those other than OLEIVERB_INPLACEACTIVATE then show
    // the window.
    case OLEIVERB_PRIMARY:
    case OLEIVERB_SHOW:
    case OLEIVERB_INPLACEACTIVATE:
    case OLEIVERB_UIACTIVATE: {
        const HRESULT hr = owner->InPlaceActivate(site, parent, rect);
        // Compared with S_OK rather than SUCCEEDED, so a success code such as S_FALSE from
        // activation skips ShowWindow.
        if (hr == S_OK && verb != OLEIVERB_INPLACEACTIVATE)
            ShowWindow(owner->window_, SW_SHOW);
        return hr;
    }
    case OLEIVERB_PROPERTIES:
        // A control without pages treats the properties verb as unknown rather than opening an
        // empty frame.
        if (!owner->PropertyPages().count)
            return OLEOBJ_S_INVALIDVERB;
        return owner->ShowPropertyPages(parent);
    case OLEIVERB_HIDE:
        if (owner->window_)
            ShowWindow(owner->window_, SW_HIDE);
        return S_OK;
    default:
        // OLEOBJ_S_INVALIDVERB is a success code, so a container asking for an unsupported verb
        // sees no failure.
        return OLEOBJ_S_INVALIDVERB;
    }
}

HRESULT OleObjectTearOff::EnumVerbs(IEnumOLEVERB** verbs)
{
    // The verb list comes from the registry entries of the class id, not from the cases DoVerb
    // handles.
    return OleRegEnumVerbs(*owner->class_->clsid, verbs);
}

HRESULT OleObjectTearOff::Update()
{
    return S_OK;
}

HRESULT OleObjectTearOff::IsUpToDate()
{
    return S_OK;
}

HRESULT OleObjectTearOff::GetUserClassID(CLSID* clsid)
{
    if (!clsid)
        return E_POINTER;
    *clsid = *owner->class_->clsid;
    return S_OK;
}

HRESULT OleObjectTearOff::GetUserType(DWORD form, LPOLESTR* name)
{
    return OleRegGetUserType(*owner->class_->clsid, form, name);
}

HRESULT OleObjectTearOff::SetExtent(DWORD aspect, SIZEL* size)
{
    if (!size)
        return E_POINTER;
    if (aspect != DVASPECT_CONTENT)
        return DV_E_DVASPECT;
    // Stored as given, in HIMETRIC, with no range check; GetExtent and the view's GetExtent report
    // it back.
    owner->extent_ = *size;
    return S_OK;
}

HRESULT OleObjectTearOff::GetExtent(DWORD aspect, SIZEL* size)
{
    if (!size)
        return E_POINTER;
    if (aspect != DVASPECT_CONTENT)
        return DV_E_DVASPECT;
    *size = owner->extent_;
    return S_OK;
}

HRESULT OleObjectTearOff::Advise(IAdviseSink* sink, DWORD* cookie)
{
    // The advise holder is created on the first Advise. Before that, Unadvise answers
    // OLE_E_NOCONNECTION and EnumAdvise gives a null enumerator.
    if (!owner->advise_holder_) {
        const HRESULT hr = CreateOleAdviseHolder(&owner->advise_holder_);
        if (FAILED(hr))
            return hr;
    }
    return owner->advise_holder_->Advise(sink, cookie);
}

HRESULT OleObjectTearOff::Unadvise(DWORD cookie)
{
    if (!owner->advise_holder_)
        return OLE_E_NOCONNECTION;
    return owner->advise_holder_->Unadvise(cookie);
}

HRESULT OleObjectTearOff::EnumAdvise(IEnumSTATDATA** advises)
{
    if (!advises)
        return E_POINTER;
    *advises = nullptr;
    if (!owner->advise_holder_)
        return S_OK;
    return owner->advise_holder_->EnumAdvise(advises);
}

HRESULT OleObjectTearOff::GetMiscStatus(DWORD aspect, DWORD* status)
{
    if (!status)
        return E_POINTER;
    *status = aspect == DVASPECT_CONTENT ? owner->class_->misc_status : 0;
    return S_OK;
}

HRESULT OleObjectTearOff::SetColorScheme(LOGPALETTE*)
{
    return E_NOTIMPL;
}

} // namespace com
