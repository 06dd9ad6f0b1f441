// Event sink maps: a dialog names, per hosted control id and event
// dispatch id, the member that handles the event. Connect advises one sink
// on each control's default source interface (found through
// IProvideClassInfo2); events then call the handlers on the control's
// thread, while the control fires them.
#pragma once

#include <ocidl.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace ui {

class EventSink;

// One event's arguments in declared order. By-value readers convert (0 or
// empty when the argument is missing or does not convert); by-reference
// readers give the sender's pointer when the argument is of that type, else
// null.
class EventCall
{
  public:
    EventCall(DISPID id, const DISPPARAMS& params) : id_(id), params_(params) {}

    DISPID Id() const { return id_; }
    UINT Count() const { return params_.cArgs; }
    // The type the sender gave argument n (VT_EMPTY when it is missing).
    VARTYPE Type(UINT n) const;
    long I4(UINT n) const;
    short I2(UINT n) const;
    bool Bool(UINT n) const;
    double R8(UINT n) const;
    std::wstring Text(UINT n) const;
    short* I2Ref(UINT n) const;
    long* I4Ref(UINT n) const;
    double* R8Ref(UINT n) const;
    VARIANT_BOOL* BoolRef(UINT n) const;
    // The sender's object, borrowed for the call; null when it is none.
    IDispatch* Dispatch(UINT n) const;

  private:
    const VARIANT* At(UINT n) const;
    bool As(UINT n, VARTYPE type, VARIANT* out) const;
    DISPID id_;
    const DISPPARAMS& params_;
};

template <class Owner> struct EventSinkEntry
{
    int control_id;
    DISPID event_id;
    void (Owner::*handler)(const EventCall& call);
};

class EventSinkMap
{
  public:
    EventSinkMap() = default;
    EventSinkMap(const EventSinkMap&) = delete;
    EventSinkMap& operator=(const EventSinkMap&) = delete;
    ~EventSinkMap() { Disconnect(); }

    // Connects the entries to the hosted controls of the dialog; a control
    // that is missing or offers no events fails the whole map.
    template <class Owner, std::size_t N>
    HRESULT Connect(HWND dialog, Owner& owner, const EventSinkEntry<Owner> (&entries)[N])
    {
        std::vector<Handler> handlers;
        for (const EventSinkEntry<Owner>& entry : entries) {
            auto member = entry.handler;
            handlers.push_back({entry.control_id, entry.event_id,
                                [&owner, member](const EventCall& call) { (owner.*member)(call); }});
        }
        return ConnectHandlers(dialog, std::move(handlers));
    }
    void Disconnect();

  private:
    friend class EventSink;
    struct Handler
    {
        int control_id;
        DISPID event_id;
        std::function<void(const EventCall&)> call;
    };
    struct Connection
    {
        IConnectionPoint* point;
        DWORD cookie;
        EventSink* sink;
    };
    HRESULT ConnectHandlers(HWND dialog, std::vector<Handler> handlers);
    HRESULT ConnectControl(HWND dialog, int control_id);
    // A copy of the first handler of the control's event at or after *next,
    // which moves past it; empty when there is none.
    std::function<void(const EventCall&)> NextHandler(int control_id, DISPID event_id,
                                                      std::size_t* next) const;

    std::vector<Handler> handlers_;
    std::vector<Connection> connections_;
};

} // namespace ui
