/*
 * Keeps the advised event sinks as cookie and IDispatch pairs and delivers events to them. Advise
 * queries each sink for the events interface and hands out cookies counting up from 1. Unadvise
 * and UnadviseAll release the held interfaces. AddRef and Release forward to the owning control,
 * so the point lives exactly as long as the control. Fire calls the sinks one by one with the
 * arguments packed by EventArgs.
 */
#include "platform/com/connection_point.h"

#include "platform/com/stopped_exception.h"

namespace com {

ConnectionPoint::~ConnectionPoint()
{
    UnadviseAll();
}

void ConnectionPoint::UnadviseAll()
{
    // The member list is emptied before any Release, so a sink whose Release reenters this point
    // finds no stale entries.
    std::vector<std::pair<DWORD, IDispatch*>> sinks;
    sinks.swap(sinks_);
    for (auto& sink : sinks)
        sink.second->Release();
}

void ConnectionPoint::Fire(DISPID id, EventArgs& args)
{
    // A copy, each held: a sink may unadvise (itself or another) from its handler.
    std::vector<IDispatch*> sinks;
    sinks.reserve(sinks_.size());
    for (auto& sink : sinks_) {
        sink.second->AddRef();
        sinks.push_back(sink.second);
    }
    // The same DISPPARAMS go to every sink; results and errors from Invoke are not looked at.
    DISPPARAMS params = args.Params();
    for (IDispatch* sink : sinks) {
        sink->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
        sink->Release();
    }
}

HRESULT ConnectionPoint::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IConnectionPoint)) {
        *object = static_cast<IConnectionPoint*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT ConnectionPoint::GetConnectionInterface(IID* iid)
{
    if (!iid)
        return E_POINTER;
    *iid = iid_;
    return S_OK;
}

HRESULT ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container)
{
    if (!container)
        return E_POINTER;
    *container = container_;
    // The out-pointer gets its own reference, which the caller releases.
    container_->AddRef();
    return S_OK;
}

HRESULT ConnectionPoint::Advise(IUnknown* sink, DWORD* cookie)
{
    if (!sink || !cookie)
        return E_POINTER;
    *cookie = 0;
    return AnswerStopped([&] {
        // Room first: once the sink is held, nothing may fail.
        sinks_.reserve(sinks_.size() + 1);
        IDispatch* dispatch = nullptr;
        if (FAILED(sink->QueryInterface(iid_, reinterpret_cast<void**>(&dispatch))) || !dispatch)
            return CONNECT_E_CANNOTCONNECT;
        *cookie = next_cookie_++;
        sinks_.emplace_back(*cookie, dispatch);
        return S_OK;
    });
}

HRESULT ConnectionPoint::Unadvise(DWORD cookie)
{
    for (auto it = sinks_.begin(); it != sinks_.end(); ++it) {
        if (it->first == cookie) {
            IDispatch* sink = it->second;
            // The entry is erased before Release, so the list is already consistent if Release
            // reenters.
            sinks_.erase(it);
            sink->Release();
            return S_OK;
        }
    }
    return CONNECT_E_NOCONNECTION;
}

HRESULT ConnectionPoint::EnumConnections(IEnumConnections** connections)
{
    if (connections)
        *connections = nullptr;
    return E_NOTIMPL;
}

} // namespace com
