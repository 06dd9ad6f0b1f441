// A container's site that activates a control in place in one window and
// never closes it: the container only lets go of it.
#pragma once

#include <ocidl.h>
#include <oleidl.h>

namespace quillon_test {

// Hands the control its window and client rectangle and answers S_OK to each activation and
// deactivation step; the requests it does not serve return E_NOTIMPL or E_NOINTERFACE, so the
// control gets no container, moniker or frame.
class BareSite final : public IOleClientSite, public IOleInPlaceSite
{
  public:
    explicit BareSite(HWND window) : window_(window) {}

    // IUnknown is always given out through IOleClientSite, so identity checks compare equal;
    // IOleWindow comes through IOleInPlaceSite, its base. Any other id clears *object and returns
    // E_NOINTERFACE.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        *object = nullptr;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IOleClientSite))
            *object = static_cast<IOleClientSite*>(this);
        else if (IsEqualIID(iid, IID_IOleWindow) || IsEqualIID(iid, IID_IOleInPlaceSite))
            *object = static_cast<IOleInPlaceSite*>(this);
        return *object ? S_OK : E_NOINTERFACE;
    }
    // The site lives on the test's stack.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    // Fixed counts and no delete: the object dies with the test's stack frame, and the numbers
    // returned carry no meaning.
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE SaveObject() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** moniker) override
    {
        *moniker = nullptr;
        return E_NOTIMPL;
    }
    // The control is told there is no container, with *container cleared.
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** container) override
    {
        *container = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }

    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override
    {
        *window = window_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnUIActivate() override { return S_OK; }
    // Frame and document are null, so the control has no frame or document window to negotiate
    // with; its position and clip are both the window's whole client area. The frame-info argument
    // is left unfilled.
    HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                               LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO) override
    {
        *frame = nullptr;
        *document = nullptr;
        GetClientRect(window_, position);
        *clip = *position;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Scroll(SIZE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DiscardUndoState() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT) override { return S_OK; }

  private:
    // The window the control is placed in; the site does not own or destroy it.
    HWND window_;
};

} // namespace quillon_test
