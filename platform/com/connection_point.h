// The control's connection point for its default source interface: sinks
// advise and unadvise by cookie, and events go to every sink synchronously.
// Its references are the control's.
#pragma once

#include "platform/com/event_args.h"

#include <ocidl.h>
#include <olectl.h>

#include <utility>
#include <vector>

namespace com {

class ConnectionPoint final : public IConnectionPoint
{
  public:
    ConnectionPoint(IUnknown* owner, IConnectionPointContainer* container, const IID& iid)
        : owner_(owner), container_(container), iid_(iid)
    {
    }
    ~ConnectionPoint();

    // Calls every sink with the event; a sink advised or unadvised during
    // the event does not disturb the round.
    void Fire(DISPID id, EventArgs& args);
    // Lets go of every sink (the control is closing).
    void UnadviseAll();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return owner_->AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return owner_->Release(); }
    HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override;
    HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** container) override;
    HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override;
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override;
    HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** connections) override;

  private:
    IUnknown* owner_;
    IConnectionPointContainer* container_;
    IID iid_;
    std::vector<std::pair<DWORD, IDispatch*>> sinks_;
    DWORD next_cookie_ = 1;
};

} // namespace com
