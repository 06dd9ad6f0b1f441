// The base of every object of the MapX stand-in: a dispatch object typed by
// the stand-in's type library whose member calls go to the journal named by
// KESTRIN_MAPX_JOURNAL, one line each:
//   <object> <dispid> <method|get|put> [<args>] -> <hr> <value>
// For tests, KESTRIN_MAPX_FAIL chooses one member that fails, named as the
// journal names it ("Map 7 get"), with E_FAIL and a description; with
// " throw" appended the member throws instead, with " #n" appended only
// its n-th call from then on fails, and "<object> new" makes the making of
// every such object throw.
#pragma once

#include "platform/com/control.h"
#include "platform/com/member_results.h"

#include <string>
#include <utility>

namespace mapx {

class StandInObject : public com::Control
{
  public:
    // A new object of class object_class, typed from the library; null when
    // its type information cannot be loaded.
    template <class T, class... A> static T* Make(const com::ControlClass& object_class, A&&... args)
    {
        T* object = new T(std::forward<A>(args)...);
        if (FAILED(object->Initialise(object_class))) {
            object->Release();
            return nullptr;
        }
        return object;
    }

    // The object behind a dispatch pointer a client handed back, when it is
    // one of ours of that interface; else null.
    template <class T> static T* Own(IDispatch* dispatch, const IID& iid)
    {
        IDispatch* same = nullptr;
        if (!dispatch || FAILED(dispatch->QueryInterface(iid, reinterpret_cast<void**>(&same))))
            return nullptr;
        T* object = static_cast<T*>(static_cast<com::DispatchTearOff*>(same)->owner);
        same->Release();
        return object;
    }

    // Hands the object to a caller as the member's result (the caller gets
    // the creation reference); a null object gives an empty object result.
    static HRESULT Give(StandInObject* object, VARIANT* result);

  protected:
    StandInObject(const wchar_t* name, const IID& dispatch_iid, const IID& events_iid,
                  const com::Member* members, std::size_t member_count);

    HWND CreateControlWindow(HWND, const RECT&) override { return nullptr; }
    HRESULT BeforeMember(DISPID id, INVOKEKIND kind) override;
    void MemberCalled(DISPID id, INVOKEKIND kind, const com::CallArgs& args, const VARIANT& value,
                      HRESULT hr) override;

  private:
    const wchar_t* name_;
};

// Results of members.
using com::FailWith;
using com::SetBool;
using com::SetI2;
using com::SetI4;
using com::SetR8;
using com::SetText;

} // namespace mapx
