// A COM object of one interface with a reference count of its own; the
// object says which interface ids it answers besides IUnknown.
#pragma once

#include <unknwn.h>

namespace com {

template <class Interface>
class UnknownObject : public Interface
{
  public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || Answers(iid)) {
            *object = static_cast<Interface*>(this);
            this->AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&refs_); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG left = InterlockedDecrement(&refs_);
        if (left == 0)
            delete this;
        return left;
    }

  protected:
    UnknownObject() = default;
    virtual ~UnknownObject() = default;
    virtual bool Answers(REFIID iid) const = 0;

  private:
    LONG refs_ = 1;
};

} // namespace com
