#include "platform/com/class_factory.h"

#include "platform/com/control.h"
#include "platform/com/unknown_object.h"

namespace com {
namespace {

class ClassFactory final : public UnknownObject<IClassFactory>
{
  public:
    explicit ClassFactory(const ControlClass& control_class) : class_(control_class) { LockModule(); }
    ~ClassFactory() override { UnlockModule(); }
    bool Answers(REFIID iid) const override { return IsEqualIID(iid, IID_IClassFactory); }

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        Control* control = class_.create();
        if (!control)
            return E_OUTOFMEMORY;
        const HRESULT hr = control->Initialise(class_);
        if (SUCCEEDED(hr))
            control->QueryInterface(iid, object);
        control->Release(); // the query's reference keeps it, or it goes now
        return *object ? S_OK : (FAILED(hr) ? hr : E_NOINTERFACE);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override
    {
        if (lock)
            LockModule();
        else
            UnlockModule();
        return S_OK;
    }

  private:
    const ControlClass& class_;
};

} // namespace

HRESULT GetClassFactory(const ControlClass& control_class, REFIID iid, void** object)
{
    auto* factory = new ClassFactory(control_class);
    const HRESULT hr = factory->QueryInterface(iid, object);
    factory->Release();
    return hr;
}

} // namespace com
