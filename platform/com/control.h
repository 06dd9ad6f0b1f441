// The base of an in-process windowed control: one COM object with the
// dispatch, event, OLE object, in-place, control, view and persistence
// interfaces that a container needs to site, show and drive it. A concrete
// control supplies its window, its drawing and a table binding the members
// of its dispatch interface (typed in the module's type library) to code.
#pragma once

#include "platform/com/call_args.h"
#include "platform/com/connection_point.h"
#include "platform/com/control_tear_offs.h"
#include "platform/com/module.h"

#include <cstddef>

namespace com {

class Control;

// One member of the dispatch interface: a method (INVOKE_FUNC) or one side
// of a property. The arguments and the result have the types that the type
// library declares.
// The class ids of a control's property pages.
struct PageList
{
    const CLSID* ids;
    std::size_t count;
};

struct Member
{
    DISPID id;
    INVOKEKIND kind;
    HRESULT (*call)(Control& control, const CallArgs& args, VARIANT* result);
};

class Control
{
  public:
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    HRESULT QueryInterface(REFIID iid, void** object);
    ULONG AddRef();
    ULONG Release();

    // Loads the type information of the class; the factory calls it once.
    HRESULT Initialise(const ControlClass& control_class);

    // Keeps a control alive for a scope: every entry from outside (a call,
    // an event, a window message that fires one) holds it for its whole
    // run, since a handler may make the host let go of the control.
    class Hold
    {
      public:
        explicit Hold(Control& control) : control_(control) { control_.AddRef(); }
        ~Hold() { control_.Release(); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

      private:
        Control& control_;
    };

    // The control's window while it is in-place active, else null.
    HWND Window() const { return window_; }
    // Calls every connected sink; the control stays while they run.
    void FireEvent(DISPID id, EventArgs& args);

  protected:
    // The dispatch interface and the default source interface, both in the
    // module's type library.
    Control(const IID& dispatch_iid, const IID& events_iid, const Member* members, std::size_t member_count);
    virtual ~Control();

    // Makes the control's window as a child of parent at rect.
    virtual HWND CreateControlWindow(HWND parent, const RECT& rect) = 0;
    // Destroys the window and tells the site; a control whose window
    // handles its own end calls it from its destructor, while it is whole.
    void InPlaceDeactivate();
    // Draws the control into a device context for a container without windows.
    virtual void DrawTo(HDC dc, const RECT& bounds) {}
    // Shown by the properties verb; a control without pages answers no
    // ISpecifyPropertyPages.
    virtual PageList PropertyPages() const { return {nullptr, 0}; }
    // The safety options a control offers; null when it offers none.
    virtual IObjectSafety* ObjectSafety() { return nullptr; }
    // Asked before each member call; a failure is the call's result and the
    // member does not run (the MapX stand-in's switch for tests).
    virtual HRESULT BeforeMember(DISPID id, INVOKEKIND kind) { return S_OK; }
    // Told of every member call once it returned, with its converted
    // arguments and its value before the conversion to the declared type.
    virtual void MemberCalled(DISPID id, INVOKEKIND kind, const CallArgs& args, const VARIANT& value,
                              HRESULT hr)
    {
    }

  private:
    friend struct DispatchTearOff;
    friend struct ClassInfoTearOff;
    friend struct ConnectionPointContainerTearOff;
    friend struct OleObjectTearOff;
    friend struct InPlaceObjectTearOff;
    friend struct OleControlTearOff;
    friend struct ViewTearOff;
    friend struct PropertyPagesTearOff;
    friend struct PersistStreamTearOff;
    friend struct PersistBagTearOff;
    friend struct PersistMemoryTearOff;
    friend struct PersistStorageTearOff;

    HRESULT InPlaceActivate(IOleClientSite* site, HWND parent, const RECT* rect);
    // The modal property frame over the control's pages.
    HRESULT ShowPropertyPages(HWND parent);
    const Member* FindMember(DISPID id, INVOKEKIND kind) const;

    static constexpr LONG kEnding = 0x3FFFFFFF;
    LONG refs_ = 1;
    const ControlClass* class_ = nullptr;
    IID dispatch_iid_;
    IID events_iid_;
    const Member* members_;
    std::size_t member_count_;
    ITypeInfo* dispatch_info_ = nullptr;
    ITypeInfo* class_info_ = nullptr;

    DispatchTearOff dispatch_;
    ClassInfoTearOff class_info_tear_off_;
    ConnectionPointContainerTearOff points_;
    OleObjectTearOff ole_object_;
    InPlaceObjectTearOff in_place_;
    OleControlTearOff ole_control_;
    ViewTearOff view_;
    PropertyPagesTearOff pages_;
    PersistStreamTearOff persist_stream_;
    PersistBagTearOff persist_bag_;
    PersistMemoryTearOff persist_memory_;
    PersistStorageTearOff persist_storage_;
    ConnectionPoint events_;

    IOleClientSite* client_site_ = nullptr;
    IOleInPlaceSite* in_place_site_ = nullptr;
    IOleAdviseHolder* advise_holder_ = nullptr;
    IAdviseSink* view_sink_ = nullptr;
    DWORD view_aspects_ = 0;
    DWORD view_advise_flags_ = 0;
    HWND window_ = nullptr;
    SIZEL extent_{2540, 2540}; // HIMETRIC, one inch
    LONG events_frozen_ = 0;
};

} // namespace com
