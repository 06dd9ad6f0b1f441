/*
 * Creates one hosted control and manages its lifetime. Create allocates a ControlSite holding one
 * reference; Activate creates the control's object, gives it the client site, starts it fresh,
 * takes its IDispatch, sets its extent from the host's client size, and activates and shows it in
 * place. QueryInterface returns one of the embedded tear-offs and adds to the site's own count.
 * Close lets go of the control, and the site is deleted only when Release takes the count to zero.
 */
#include "platform/ui/control_site.h"

namespace ui {
namespace {

// Pixels to HIMETRIC (hundredths of a millimetre) on the screen.
SIZEL ToHimetric(HWND window, LONG width, LONG height)
{
    HDC dc = GetDC(window);
    const int dpi_x = GetDeviceCaps(dc, LOGPIXELSX), dpi_y = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(window, dc);
    // 2540 hundredths of a millimetre make an inch: 200 pixels at 96 dpi give MulDiv(200, 2540,
    // 96) = 5292.
    return SIZEL{MulDiv(width, 2540, dpi_x), MulDiv(height, 2540, dpi_y)};
}

} // namespace

ControlSite::ControlSite(HWND host) : host_(host)
{
    // Each tear-off points back at this site, which is how its methods reach host_, object_ and
    // in_place_.
    client_site_.owner = this;
    in_place_site_.owner = this;
    frame_.owner = this;
    control_site_.owner = this;
    ambient_.owner = this;
}

HRESULT ControlSite::Create(HWND host, const CLSID& clsid, ControlSite** site)
{
    if (!site)
        return E_POINTER;
    *site = nullptr;
    // Plain new: a failed allocation throws, which the host window procedure catches when it is
    // the caller.
    auto* made = new ControlSite(host);
    const HRESULT hr = made->Activate(clsid);
    if (FAILED(hr)) {
        // Close lets go of a half-activated control, then Release gives back the constructor's
        // reference; the site goes once the control has let go of it too.
        made->Close();
        made->Release();
        return hr;
    }
    *site = made;
    return S_OK;
}

HRESULT ControlSite::Activate(const CLSID& clsid)
{
    HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                  reinterpret_cast<void**>(&object_));
    if (FAILED(hr))
        return hr;
    DWORD misc = 0;
    object_->GetMiscStatus(DVASPECT_CONTENT, &misc);
    IOleClientSite* client = &client_site_;
    // A control with OLEMISC_SETCLIENTSITEFIRST gets its site before InitNew, so it can read
    // ambient properties while it initialises; any other gets it after.
    if (misc & OLEMISC_SETCLIENTSITEFIRST)
        object_->SetClientSite(client);
    IPersistStreamInit* persist = nullptr;
    if (SUCCEEDED(object_->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&persist)))) {
        // InitNew starts the control from its defaults, with no saved state to load.
        persist->InitNew();
        persist->Release();
    }
    if (!(misc & OLEMISC_SETCLIENTSITEFIRST))
        object_->SetClientSite(client);
    hr = object_->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch_));
    if (FAILED(hr))
        return hr;
    RECT client_rect;
    GetClientRect(host_, &client_rect);
    // The client rectangle starts at 0,0, so right and bottom are the width and height.
    SIZEL extent = ToHimetric(host_, client_rect.right, client_rect.bottom);
    object_->SetExtent(DVASPECT_CONTENT, &extent);
    // During in-place activation the control calls OnInPlaceActivate, which stores in_place_ for
    // Resize and ControlWindow.
    hr = object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, client, 0, host_, &client_rect);
    if (FAILED(hr))
        return hr;
    // Only S_OK counts; any other success code from OLEIVERB_SHOW becomes E_FAIL.
    return object_->DoVerb(OLEIVERB_SHOW, nullptr, client, 0, host_, &client_rect) == S_OK ? S_OK : E_FAIL;
}

HRESULT ControlSite::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // IUnknown maps to the client site tear-off, so the site's identity is that one pointer.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IOleClientSite))
        *object = static_cast<IOleClientSite*>(&client_site_);
    else if (IsEqualIID(iid, IID_IOleWindow) || IsEqualIID(iid, IID_IOleInPlaceSite))
        *object = static_cast<IOleInPlaceSite*>(&in_place_site_);
    else if (IsEqualIID(iid, IID_IOleControlSite))
        *object = static_cast<IOleControlSite*>(&control_site_);
    else if (IsEqualIID(iid, IID_IDispatch))
        *object = static_cast<IDispatch*>(&ambient_);
    if (!*object)
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

ULONG ControlSite::AddRef()
{
    return InterlockedIncrement(&refs_);
}

ULONG ControlSite::Release()
{
    const LONG left = InterlockedDecrement(&refs_);
    // The count starts at 1, so deletion comes with the Release that balances construction and
    // every successful QueryInterface.
    if (left == 0)
        delete this;
    return left;
}

void ControlSite::Close()
{
    // The dispatch pointer goes first, and object_ is cleared before any call on it, so a second
    // Close, or a callback during this one, finds nothing left to let go.
    if (dispatch_) {
        dispatch_->Release();
        dispatch_ = nullptr;
    }
    if (!object_)
        return;
    IOleObject* object = object_;
    object_ = nullptr;
    object->Close(OLECLOSE_NOSAVE);
    object->SetClientSite(nullptr);
    object->Release();
}

void ControlSite::Resize()
{
    // Before in-place activation, or after OnInPlaceDeactivate, there is nothing to resize.
    if (!in_place_)
        return;
    RECT client_rect;
    GetClientRect(host_, &client_rect);
    in_place_->SetObjectRects(&client_rect, &client_rect);
}

HWND ControlSite::ControlWindow() const
{
    HWND window = nullptr;
    // Null when the control is not in place or does not return a window.
    if (in_place_)
        in_place_->GetWindow(&window);
    return window;
}

} // namespace ui
