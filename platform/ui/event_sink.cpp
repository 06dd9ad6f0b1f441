/*
 * Connects event handlers to a dialog's hosted controls through connection points. ConnectHandlers
 * advises one EventSink per distinct control id on that control's default source interface. The
 * sink's Invoke asks the map for each matching handler in turn and calls it. Disconnect detaches
 * each sink before unadvising it, so a sink that outlives its map calls nothing.
 */
#include "platform/ui/event_sink.h"

#include "platform/com/unknown_object.h"
#include "platform/ui/control_host.h"
#include "platform/ui/exception_boundary.h"

namespace ui {

// The sink advised on one control's source interface; it answers that
// interface and IDispatch and hands each event to its map's handlers while
// the map is connected. A handler may disconnect or destroy the map (and
// its owner): the round then ends there. No exception leaves the sink.
class EventSink final : public com::UnknownObject<IDispatch>
{
  public:
    EventSink(const IID& source, const EventSinkMap* map, int control_id, HWND dialog)
        : source_(source), map_(map), control_id_(control_id), dialog_(dialog)
    {
    }

    // After this, Invoke calls no handler; Disconnect calls it before the map lets go of the sink.
    void Detach() { map_ = nullptr; }

    bool Answers(REFIID iid) const override
    {
        return IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, source_);
    }
    // No type information is offered, so callers reach the sink by dispatch id only.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override
    {
        if (info)
            *info = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO*, UINT*) override
    {
        if (result)
            VariantInit(result);
        static const DISPPARAMS none{};
        const EventCall call(id, params ? *params : none);
        // The extra reference keeps the sink alive when Disconnect drops the map's own reference
        // in the middle of the loop.
        AddRef(); // a handler may disconnect the map
        try {
            // map_ is checked before each handler, so a handler that disconnects or destroys the
            // map ends the round. The handler is a copy and outlives its entry.
            for (std::size_t next = 0; map_;) {
                const std::function<void(const EventCall&)> handler =
                    map_->NextHandler(control_id_, id, &next);
                if (!handler)
                    break;
                handler(call);
            }
        } catch (...) {
            ReportStoppedException(dialog_, L"event sink");
        }
        Release();
        // Every event is answered with S_OK, whatever its handlers did.
        return S_OK;
    }

  private:
    IID source_;
    const EventSinkMap* map_;
    int control_id_;
    HWND dialog_;
};

HRESULT EventSinkMap::ConnectHandlers(HWND dialog, std::vector<Handler> handlers)
{
    Disconnect();
    handlers_ = std::move(handlers);
    std::vector<int> ids;
    // Entries for controls 7, 7 and 9 connect controls 7 and 9 once each, in first-seen order.
    for (const Handler& handler : handlers_) {
        bool seen = false;
        for (int id : ids)
            seen = seen || id == handler.control_id;
        if (!seen)
            ids.push_back(handler.control_id);
    }
    for (int id : ids) {
        const HRESULT hr = ConnectControl(dialog, id);
        if (FAILED(hr)) {
            // A failure undoes every control already advised; the handlers stay stored, but
            // nothing calls them.
            Disconnect();
            return hr;
        }
    }
    return S_OK;
}

HRESULT EventSinkMap::ConnectControl(HWND dialog, int control_id)
{
    ControlHost host;
    if (!host.Bind(dialog, control_id))
        return E_HANDLE;
    IProvideClassInfo2* class_info = nullptr;
    HRESULT hr = host.Object()->QueryInterface(IID_IProvideClassInfo2, reinterpret_cast<void**>(&class_info));
    if (FAILED(hr))
        return hr;
    IID source{};
    hr = class_info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &source);
    class_info->Release();
    if (FAILED(hr))
        return hr;
    // Room and the sink first: from the control's first reference on,
    // nothing may fail.
    connections_.reserve(connections_.size() + 1);
    // The sink's first reference belongs to the map and is released on failure below or in
    // Disconnect.
    auto* sink = new EventSink(source, this, control_id, dialog);
    IConnectionPointContainer* container = nullptr;
    hr = host.Object()->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container));
    IConnectionPoint* point = nullptr;
    if (SUCCEEDED(hr)) {
        hr = container->FindConnectionPoint(source, &point);
        container->Release();
    }
    DWORD cookie = 0;
    if (SUCCEEDED(hr)) {
        // Unadvise needs the cookie later. On failure the point is released here, because it is
        // never stored.
        hr = point->Advise(sink, &cookie);
        if (FAILED(hr))
            point->Release();
    }
    if (FAILED(hr)) {
        sink->Release();
        return hr;
    }
    connections_.push_back({point, cookie, sink});
    return S_OK;
}

void EventSinkMap::Disconnect()
{
    std::vector<Connection> connections;
    // Swapping first leaves connections_ empty while the sinks are unadvised, so a call back into
    // the map finds nothing to undo.
    connections.swap(connections_);
    for (Connection& connection : connections) {
        connection.sink->Detach();
        connection.point->Unadvise(connection.cookie);
        connection.point->Release();
        connection.sink->Release();
    }
}

std::function<void(const EventCall&)> EventSinkMap::NextHandler(int control_id, DISPID event_id,
                                                                std::size_t* next) const
{
    // For handlers (7,1), (9,1), (7,1) and event 1 of control 7: next 0 returns entry 0 and leaves
    // next at 1, then entry 2 with next at 3, then nothing.
    for (; *next < handlers_.size(); ++*next) {
        const Handler& handler = handlers_[*next];
        if (handler.control_id == control_id && handler.event_id == event_id) {
            ++*next;
            return handler.call;
        }
    }
    return {};
}

} // namespace ui
