/*
 * Implements the base of every control: one object exposing a dispatch interface and a set of
 * parts (class info, connection points, OLE object, in-place object, view, persistence) held as
 * members. Each part points back at the control through its owner field. QueryInterface hands out
 * the matching part and adds one reference to the single shared count. Initialise must run after
 * construction to load the dispatch and class type information from the module's type library;
 * CreateControl does this before its first query. InPlaceActivate creates the window through the
 * derived class's CreateControlWindow, and InPlaceDeactivate, also called from the destructor,
 * destroys it.
 */
#include "platform/com/control.h"

namespace com {

Control::Control(const IID& dispatch_iid, const IID& events_iid, const Member* members,
                 std::size_t member_count)
    : dispatch_iid_(dispatch_iid), events_iid_(events_iid), members_(members), member_count_(member_count),
      events_(static_cast<IUnknown*>(&dispatch_), &points_, events_iid)
{
    // The parts are default-constructed members, so each one's owner is set here before any of
    // them can be handed out.
    dispatch_.owner = this;
    class_info_tear_off_.owner = this;
    points_.owner = this;
    ole_object_.owner = this;
    in_place_.owner = this;
    ole_control_.owner = this;
    view_.owner = this;
    pages_.owner = this;
    persist_stream_.owner = this;
    persist_bag_.owner = this;
    persist_memory_.owner = this;
    persist_storage_.owner = this;
    // Each live control holds one module lock, released in the destructor.
    LockModule();
}

Control::~Control()
{
    // Deactivation comes first: it destroys any window still open and notifies the site before the
    // sinks and other held interfaces are released.
    InPlaceDeactivate();
    events_.UnadviseAll();
    if (client_site_)
        client_site_->Release();
    if (advise_holder_)
        advise_holder_->Release();
    if (view_sink_)
        view_sink_->Release();
    if (dispatch_info_)
        dispatch_info_->Release();
    if (class_info_)
        class_info_->Release();
    UnlockModule();
}

HRESULT Control::Initialise(const ControlClass& control_class)
{
    class_ = &control_class;
    ITypeLib* library = nullptr;
    HRESULT hr = LoadModuleTypeLib(&library);
    // On failure nothing more is loaded, so the type-info pointers hold whatever was set before.
    if (FAILED(hr))
        return hr;
    hr = library->GetTypeInfoOfGuid(dispatch_iid_, &dispatch_info_);
    if (SUCCEEDED(hr))
        hr = library->GetTypeInfoOfGuid(*control_class.clsid, &class_info_);
    library->Release();
    return hr;
}

HRESULT Control::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // IUnknown resolves to the dispatch part, so every identity query on this object returns the
    // same pointer.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, dispatch_iid_))
        *object = static_cast<IDispatch*>(&dispatch_);
    else if (IsEqualIID(iid, IID_IProvideClassInfo) || IsEqualIID(iid, IID_IProvideClassInfo2))
        *object = static_cast<IProvideClassInfo2*>(&class_info_tear_off_);
    else if (IsEqualIID(iid, IID_IConnectionPointContainer))
        *object = static_cast<IConnectionPointContainer*>(&points_);
    else if (IsEqualIID(iid, IID_IOleObject))
        *object = static_cast<IOleObject*>(&ole_object_);
    else if (IsEqualIID(iid, IID_IOleWindow) || IsEqualIID(iid, IID_IOleInPlaceObject))
        *object = static_cast<IOleInPlaceObject*>(&in_place_);
    else if (IsEqualIID(iid, IID_IOleControl))
        *object = static_cast<IOleControl*>(&ole_control_);
    else if (IsEqualIID(iid, IID_IViewObject) || IsEqualIID(iid, IID_IViewObject2))
        *object = static_cast<IViewObject2*>(&view_);
    else if (IsEqualIID(iid, IID_IPersist) || IsEqualIID(iid, IID_IPersistStreamInit))
        *object = static_cast<IPersistStreamInit*>(&persist_stream_);
    else if (IsEqualIID(iid, IID_IPersistPropertyBag))
        *object = static_cast<IPersistPropertyBag*>(&persist_bag_);
    else if (IsEqualIID(iid, IID_IPersistMemory))
        *object = static_cast<IPersistMemory*>(&persist_memory_);
    else if (IsEqualIID(iid, IID_IPersistStorage))
        *object = static_cast<IPersistStorage*>(&persist_storage_);
    else if (IsEqualIID(iid, IID_ISpecifyPropertyPages) && PropertyPages().count)
        *object = static_cast<ISpecifyPropertyPages*>(&pages_);
    else if (IsEqualIID(iid, IID_IObjectSafety))
        *object = ObjectSafety();
    // If ObjectSafety returns null, this check answers E_NOINTERFACE.
    if (!*object)
        return E_NOINTERFACE;
    // The reference goes on the shared count, whichever part was returned.
    AddRef();
    return S_OK;
}

ULONG Control::AddRef()
{
    return InterlockedIncrement(&refs_);
}

ULONG Control::Release()
{
    const LONG left = InterlockedDecrement(&refs_);
    if (left == 0) {
        // Holds taken while the control ends (its window's last messages)
        // must not end it again.
        refs_ = kEnding;
        delete this;
    }
    return left;
}

void Control::FireEvent(DISPID id, EventArgs& args)
{
    // While events are frozen they are dropped, not queued.
    if (events_frozen_ > 0)
        return;
    // The hold keeps the control alive if a sink's handler releases the last outside reference.
    const Hold hold(*this);
    events_.Fire(id, args);
}

const Member* Control::FindMember(DISPID id, INVOKEKIND kind) const
{
    for (std::size_t i = 0; i < member_count_; ++i)
        if (members_[i].id == id && members_[i].kind == kind)
            return &members_[i];
    return nullptr;
}

HRESULT Control::InPlaceActivate(IOleClientSite* site, HWND parent, const RECT* rect)
{
    // Already active: a second call changes nothing.
    if (window_)
        return S_OK;
    // Without a site argument, the stored client site is used.
    if (!site)
        site = client_site_;
    if (!site)
        return E_UNEXPECTED;
    IOleInPlaceSite* in_place = nullptr;
    if (FAILED(site->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&in_place))))
        return E_NOINTERFACE;
    // A site that declines gets OLEOBJ_S_CANNOT_DOVERB_NOW, which is a success code, so the
    // caller's verb does not fail.
    if (in_place->CanInPlaceActivate() != S_OK) {
        in_place->Release();
        return OLEOBJ_S_CANNOT_DOVERB_NOW;
    }
    in_place->OnInPlaceActivate();
    HWND site_window = nullptr;
    in_place->GetWindow(&site_window);
    IOleInPlaceFrame* frame = nullptr;
    IOleInPlaceUIWindow* ui_window = nullptr;
    RECT position{}, clip{};
    OLEINPLACEFRAMEINFO frame_info{};
    frame_info.cb = sizeof frame_info;
    // Only the position is used; the frame and UI window come back referenced and are released at
    // once.
    in_place->GetWindowContext(&frame, &ui_window, &position, &clip, &frame_info);
    if (frame)
        frame->Release();
    if (ui_window)
        ui_window->Release();
    // A rectangle passed by the caller overrides the site's position.
    if (rect)
        position = *rect;
    // The site's window is the parent when it has one, otherwise the given parent is used.
    window_ = CreateControlWindow(site_window ? site_window : parent, position);
    if (!window_) {
        // The site is told that activation ended, matching the OnInPlaceActivate call above.
        in_place->OnInPlaceDeactivate();
        in_place->Release();
        return E_FAIL;
    }
    // The site reference from the query is kept until InPlaceDeactivate releases it.
    in_place_site_ = in_place;
    return S_OK;
}

void Control::InPlaceDeactivate()
{
    if (!window_)
        return;
    HWND window = window_;
    // window_ is cleared before DestroyWindow, so messages sent during destruction and any
    // reentrant call see the control as inactive.
    window_ = nullptr;
    DestroyWindow(window);
    IOleInPlaceSite* site = in_place_site_;
    in_place_site_ = nullptr;
    site->OnInPlaceDeactivate();
    site->Release();
}

} // namespace com
