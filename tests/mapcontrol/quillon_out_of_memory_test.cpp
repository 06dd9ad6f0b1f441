// Out of memory inside a COM method of the map control or of the host's
// call into it: the caller gets E_OUTOFMEMORY, no exception crosses the
// interface, and no reference to the control is left behind.
#include "map_dialog.h"
#include "mapcontrol/quillon_ids.h"
#include "platform/com/unknown_object.h"
#include "platform/ui/control_host.h"
#include "platform/ui/resources.h"
#include "tests/engine/win32/refused_allocation.h"

#include <ocidl.h>
#include <olectl.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Enough refusals that every allocation of the call fails, the ones its
// failure handling makes included.
constexpr int kEveryAllocation = 1000;

// GMSetmapzoom(3) through IDispatch: the code the control gives, its
// exception's code when it raised one.
HRESULT SetMapZoom(IDispatch* control)
{
    VARIANT level;
    VariantInit(&level);
    V_VT(&level) = VT_I2;
    V_I2(&level) = 3;
    DISPPARAMS params{&level, nullptr, 1, 0};
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO exception{};
    const HRESULT hr = control->Invoke(quillon::kGMSetmapzoom, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD,
                                       &params, &result, &exception, nullptr);
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    return hr == DISP_E_EXCEPTION ? exception.scode : hr;
}

// The runtime's own lock of its reserve for exceptions is made by its first
// use, which needs memory: it is made here, while memory is still given.
void PrepareExceptionReserve(IDispatch* control)
{
    CallRefusingAllocation(
        "Quillon.ocx", [&] { SetMapZoom(control); }, 2);
}

ULONG References(IUnknown* object)
{
    object->AddRef();
    return object->Release();
}

// A sink of any interface the control asks for.
class AnySink final : public com::UnknownObject<IDispatch>
{
  public:
    bool Answers(REFIID) const override { return true; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override
    {
        return S_OK;
    }
};

TEST(QuillonOutOfMemory, EveryInterfaceAnswersEOutOfMemory)
{
    ASSERT_EQ(ui::InitControlHosting(), S_OK);
    IDispatch* control = nullptr;
    ASSERT_EQ(CoCreateInstance(quillon::kClassId, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                               reinterpret_cast<void**>(&control)),
              S_OK);
    IPropertyPage* page = nullptr;
    ASSERT_EQ(CoCreateInstance(quillon::kPageClassId, nullptr, CLSCTX_INPROC_SERVER, IID_IPropertyPage,
                               reinterpret_cast<void**>(&page)),
              S_OK);
    IConnectionPointContainer* container = nullptr;
    ASSERT_EQ(control->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)),
              S_OK);
    IConnectionPoint* point = nullptr;
    ASSERT_EQ(container->FindConnectionPoint(quillon::kEventsIid, &point), S_OK);
    container->Release();
    auto* sink = new AnySink();
    PrepareExceptionReserve(control);
    const ULONG control_references = References(control);

    struct Case
    {
        const char* name;
        std::function<HRESULT()> call;
    };
    const Case cases[] = {
        {"a method call", [&] { return SetMapZoom(control); }},
        {"an advise",
         [&] {
             DWORD cookie = 99;
             const HRESULT hr = point->Advise(sink, &cookie);
             EXPECT_EQ(cookie, 0u);
             return hr;
         }},
        {"the page's objects",
         [&] {
             IUnknown* objects[] = {control};
             return page->SetObjects(1, objects);
         }},
        {"the page's information",
         [&] {
             PROPPAGEINFO info{};
             const HRESULT hr = page->GetPageInfo(&info);
             CoTaskMemFree(info.pszTitle);
             return hr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HRESULT hr = S_OK;
        const RefusedCall call = CallRefusingAllocation(
            "Quillon.ocx", [&] { hr = c.call(); }, kEveryAllocation);
        ASSERT_TRUE(call.installed);
        EXPECT_TRUE(call.refused) << "allocates";
        EXPECT_FALSE(call.threw) << "an exception left the interface";
        EXPECT_EQ(hr, E_OUTOFMEMORY);
        EXPECT_EQ(References(control), control_references);
    }
    EXPECT_EQ(References(sink), 1u);
    sink->Release();
    point->Release();
    page->Release();
    control->Release();
    ui::EndControlHosting();
}

TEST(QuillonOutOfMemory, AHostCallThatRunsOutOfMemoryKeepsNoReferenceToTheControl)
{
    ui::SetResourceModule(GetModuleHandleW(nullptr));
    ASSERT_EQ(ui::InitControlHosting(), S_OK);
    {
        quillon_test::MapDialog dialog;
        ASSERT_TRUE(dialog.Create());
        IDispatch* control = dialog.map.Dispatch();
        ASSERT_NE(control, nullptr);
        const ULONG references = References(control);
        ui::DispatchArgs args;
        args.I2(3);
        ui::DispatchResult result;
        const RefusedCall call = CallRefusingAllocation(
            nullptr, [&] { dialog.map.CallMethod(quillon::kGMSetmapzoom, args, &result); });
        ASSERT_TRUE(call.installed);
        EXPECT_TRUE(call.refused) << "allocates";
        EXPECT_EQ(References(control), references);
        DestroyWindow(dialog.Handle());
    }
    ui::EndControlHosting();
}

} // namespace
