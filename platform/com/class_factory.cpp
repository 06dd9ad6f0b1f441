/*
 * Provides the COM class object for control classes. MakeClassFactory wraps an opaque class
 * pointer and a creation function in a ClassFactory, and GetClassFactory supplies CreateControl
 * for a ControlClass. Each factory holds a module lock for its lifetime, and LockServer adds or
 * removes further locks. CreateInstance refuses aggregation and runs the creation through
 * AnswerStopped.
 */
#include "platform/com/class_factory.h"

#include "platform/com/control.h"
#include "platform/com/stopped_exception.h"
#include "platform/com/unknown_object.h"

namespace com {
namespace {

class ClassFactory final : public UnknownObject<IClassFactory>
{
  public:
    ClassFactory(const void* object_class, CreateObject create) : class_(object_class), create_(create)
    {
        // The lock taken here is released by the destructor.
        LockModule();
    }
    ~ClassFactory() override { UnlockModule(); }
    bool Answers(REFIID iid) const override { return IsEqualIID(iid, IID_IClassFactory); }

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        return AnswerStopped([&] { return create_(class_, iid, object); });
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
    const void* class_;
    CreateObject create_;
};

HRESULT CreateControl(const void* object_class, REFIID iid, void** object)
{
    // object_class is always a ControlClass here, because GetClassFactory is the only caller that
    // pairs a class pointer with CreateControl.
    const auto& control_class = *static_cast<const ControlClass*>(object_class);
    Control* control = control_class.create();
    if (!control)
        return E_OUTOFMEMORY;
    // The control goes below however its initialisation ends.
    const HRESULT hr = AnswerStopped([&] { return control->Initialise(control_class); });
    if (SUCCEEDED(hr))
        control->QueryInterface(iid, object);
    control->Release(); // the query's reference keeps it, or it goes now
    // Three cases: a successful query gives S_OK, a failed initialisation gives its own hr, and an
    // initialised control without iid gives E_NOINTERFACE.
    return *object ? S_OK : (FAILED(hr) ? hr : E_NOINTERFACE);
}

} // namespace

HRESULT MakeClassFactory(const void* object_class, CreateObject create, REFIID iid, void** object)
{
    auto* factory = new ClassFactory(object_class, create);
    // As in CreateControl, Release drops the creating reference. A successful query's reference
    // keeps the factory alive; after a failed query it goes now.
    const HRESULT hr = factory->QueryInterface(iid, object);
    factory->Release();
    return hr;
}

HRESULT GetClassFactory(const ControlClass& control_class, REFIID iid, void** object)
{
    return MakeClassFactory(&control_class, &CreateControl, iid, object);
}

} // namespace com
