// The container's side of one hosted control: a site object (client site,
// in-place site and frame, control site, ambient properties) that creates
// the control by class id, activates it in place inside a host window and
// closes it again.
#pragma once

#include "platform/com/tear_off.h"

#include <ocidl.h>
#include <ole2.h>

namespace ui {

class ControlSite;

struct ClientSiteTearOff final : com::TearOff<IOleClientSite, ControlSite>
{
    HRESULT STDMETHODCALLTYPE SaveObject() override;
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD assign, DWORD which, IMoniker** moniker) override;
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** container) override;
    HRESULT STDMETHODCALLTYPE ShowObject() override;
    HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL show) override;
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override;
};

struct InPlaceSiteTearOff final : com::TearOff<IOleInPlaceSite, ControlSite>
{
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL enter) override;
    HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override;
    HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override;
    HRESULT STDMETHODCALLTYPE OnUIActivate() override;
    HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                               LPRECT position, LPRECT clip,
                                               LPOLEINPLACEFRAMEINFO info) override;
    HRESULT STDMETHODCALLTYPE Scroll(SIZE extent) override;
    HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL undoable) override;
    HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override;
    HRESULT STDMETHODCALLTYPE DiscardUndoState() override;
    HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override;
    HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT position) override;
};

struct FrameTearOff final : com::TearOff<IOleInPlaceFrame, ControlSite>
{
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL enter) override;
    HRESULT STDMETHODCALLTYPE GetBorder(LPRECT border) override;
    HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS widths) override;
    HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS widths) override;
    HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR name) override;
    HRESULT STDMETHODCALLTYPE InsertMenus(HMENU shared, LPOLEMENUGROUPWIDTHS widths) override;
    HRESULT STDMETHODCALLTYPE SetMenu(HMENU shared, HOLEMENU descriptor, HWND object_window) override;
    HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU shared) override;
    HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR text) override;
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL enable) override;
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG msg, WORD id) override;
};

struct OleControlSiteTearOff final : com::TearOff<IOleControlSite, ControlSite>
{
    HRESULT STDMETHODCALLTYPE OnControlInfoChanged() override;
    HRESULT STDMETHODCALLTYPE LockInPlaceActive(BOOL lock) override;
    HRESULT STDMETHODCALLTYPE GetExtendedControl(IDispatch** control) override;
    HRESULT STDMETHODCALLTYPE TransformCoords(POINTL* himetric, POINTF* container, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG* msg, DWORD modifiers) override;
    HRESULT STDMETHODCALLTYPE OnFocus(BOOL got_focus) override;
    HRESULT STDMETHODCALLTYPE ShowPropertyFrame() override;
};

// The container's ambient properties: a user-mode run without hatching.
struct AmbientTearOff final : com::TearOff<IDispatch, ControlSite>
{
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* exception, UINT* arg_error) override;
};

class ControlSite
{
  public:
    // Creates the control of clsid and activates it in place, covering the
    // host window's client area. On failure *site is null and the result
    // says why (REGDB_E_CLASSNOTREG for a class id nobody registered).
    static HRESULT Create(HWND host, const CLSID& clsid, ControlSite** site);

    HRESULT QueryInterface(REFIID iid, void** object);
    ULONG AddRef();
    ULONG Release();

    // Deactivates the control and lets go of it; the site stays until its
    // last reference goes.
    void Close();
    // The host window was resized.
    void Resize();
    // The control's dispatch interface (not added to), and its object.
    IDispatch* Dispatch() const { return dispatch_; }
    IUnknown* Object() const { return object_; }
    HWND ControlWindow() const;

  private:
    friend struct ClientSiteTearOff;
    friend struct InPlaceSiteTearOff;
    friend struct FrameTearOff;
    friend struct OleControlSiteTearOff;
    friend struct AmbientTearOff;

    explicit ControlSite(HWND host);
    ~ControlSite() = default;
    ControlSite(const ControlSite&) = delete;
    ControlSite& operator=(const ControlSite&) = delete;
    HRESULT Activate(const CLSID& clsid);

    LONG refs_ = 1;
    HWND host_;
    ClientSiteTearOff client_site_;
    InPlaceSiteTearOff in_place_site_;
    FrameTearOff frame_;
    OleControlSiteTearOff control_site_;
    AmbientTearOff ambient_;
    IOleObject* object_ = nullptr;
    IDispatch* dispatch_ = nullptr;
    IOleInPlaceObject* in_place_ = nullptr;
};

} // namespace ui
