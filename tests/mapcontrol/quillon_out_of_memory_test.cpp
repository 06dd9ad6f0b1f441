// Out of memory inside a COM method of the map control, its making, or the
// host's window, call and event map around it: the caller gets
// E_OUTOFMEMORY, no exception crosses the interface, and no control,
// reference or sink is left behind.
#include "map_dialog.h"
#include "mapcontrol/quillon_ids.h"
#include "platform/com/unknown_object.h"
#include "platform/ui/control_host.h"
#include "platform/ui/event_sink.h"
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

// Whether the loaded Quillon.ocx holds no object and no lock.
bool QuillonCanUnload()
{
    HMODULE module = GetModuleHandleW(L"Quillon.ocx");
    auto can_unload =
        module ? reinterpret_cast<HRESULT(WINAPI*)()>(GetProcAddress(module, "DllCanUnloadNow")) : nullptr;
    return can_unload && can_unload() == S_OK;
}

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

// The control hosted in a dialog of the program.
class QuillonHostOutOfMemory : public testing::Test
{
  protected:
    void SetUp() override
    {
        ui::SetResourceModule(GetModuleHandleW(nullptr));
        ASSERT_EQ(ui::InitControlHosting(), S_OK);
        ASSERT_TRUE(dialog_.Create());
        control_ = dialog_.map.Dispatch();
        ASSERT_NE(control_, nullptr);
        references_ = References(control_);
    }
    void TearDown() override
    {
        if (dialog_.Handle())
            DestroyWindow(dialog_.Handle());
        ui::EndControlHosting();
    }

    quillon_test::MapDialog dialog_;
    IDispatch* control_ = nullptr;
    ULONG references_ = 0;
};

TEST_F(QuillonHostOutOfMemory, AHostCallThatRunsOutOfMemoryKeepsNoReferenceToTheControl)
{
    ui::DispatchArgs args;
    args.I2(3);
    ui::DispatchResult result;
    const RefusedCall call = CallRefusingAllocation(
        nullptr, [&] { dialog_.map.CallMethod(quillon::kGMSetmapzoom, args, &result); });
    ASSERT_TRUE(call.installed);
    EXPECT_TRUE(call.refused) << "allocates";
    EXPECT_EQ(References(control_), references_);
}

// Whichever allocation of the control's making fails, the making answers
// E_OUTOFMEMORY and leaves no control: the module can unload.
TEST(QuillonOutOfMemory, AControlWhoseMakingRunsOutOfMemoryIsNotLeftBehind)
{
    ASSERT_EQ(ui::InitControlHosting(), S_OK);
    HMODULE module = LoadLibraryW(L"Quillon.ocx");
    ASSERT_NE(module, nullptr);
    ASSERT_TRUE(QuillonCanUnload()) << "no control of an earlier test is left";
    for (int granted = 0;; ++granted) {
        IDispatch* control = nullptr;
        HRESULT hr = E_PENDING;
        const RefusedCall call = CallRefusingAllocation(
            "Quillon.ocx",
            [&] {
                hr = CoCreateInstance(quillon::kClassId, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                      reinterpret_cast<void**>(&control));
            },
            1, granted);
        ASSERT_TRUE(call.installed);
        EXPECT_FALSE(call.threw);
        if (!call.refused) {
            EXPECT_EQ(hr, S_OK);
            if (control)
                control->Release();
            break;
        }
        EXPECT_EQ(hr, E_OUTOFMEMORY) << "allocation " << granted + 1 << " refused";
        EXPECT_EQ(control, nullptr);
        EXPECT_TRUE(QuillonCanUnload()) << "allocation " << granted + 1 << " refused";
        ASSERT_LT(granted, 1000);
    }
    EXPECT_TRUE(QuillonCanUnload());
    FreeLibrary(module);
    ui::EndControlHosting();
}

// Counts the access violations raised on any thread while it lives, also
// those that a handler of the system then swallows (the one around a
// window procedure, say).
class AccessViolations
{
  public:
    AccessViolations() : handler_(AddVectoredExceptionHandler(1, &Count)) { count_ = 0; }
    ~AccessViolations() { RemoveVectoredExceptionHandler(handler_); }
    AccessViolations(const AccessViolations&) = delete;
    AccessViolations& operator=(const AccessViolations&) = delete;
    int count() const { return count_; }

  private:
    static LONG CALLBACK Count(EXCEPTION_POINTERS* pointers)
    {
        if (pointers->ExceptionRecord->ExceptionCode == EXCEPTION_ACCESS_VIOLATION)
            ++count_;
        return EXCEPTION_CONTINUE_SEARCH;
    }
    static inline LONG count_ = 0;
    void* handler_;
};

// A host window that cannot have its record is not made, nor its control;
// the next one is.
TEST_F(QuillonHostOutOfMemory, AHostWindowWithoutMemoryForItsRecordIsNotMade)
{
    ui::ControlHost made;
    bool created = true;
    const AccessViolations violations;
    const RefusedCall call = CallRefusingAllocation(nullptr, [&] {
        created = made.Create(quillon::kClassId, WS_CHILD | WS_VISIBLE, RECT{0, 0, 160, 120},
                              dialog_.Handle(), 1500);
    });
    ASSERT_TRUE(call.installed);
    EXPECT_TRUE(call.refused) << "allocates";
    EXPECT_FALSE(call.threw);
    EXPECT_EQ(violations.count(), 0) << "the window used a record it does not have";
    EXPECT_FALSE(created);
    EXPECT_EQ(made.Handle(), nullptr);
    EXPECT_EQ(GetDlgItem(dialog_.Handle(), 1500), nullptr);
    EXPECT_TRUE(
        made.Create(quillon::kClassId, WS_CHILD | WS_VISIBLE, RECT{0, 0, 160, 120}, dialog_.Handle(), 1500));
    DestroyWindow(dialog_.Handle());
    EXPECT_TRUE(QuillonCanUnload()) << "no control is left";
}

// Whichever allocation of an event map's connection fails, no sink stays
// advised on the control and no reference to it is kept.
TEST_F(QuillonHostOutOfMemory, AnEventMapThatRunsOutOfMemoryLeavesNothingOnTheControl)
{
    struct Nobody
    {
        void On(const ui::EventCall&) {}
    } nobody;
    static const ui::EventSinkEntry<Nobody> kEvents[] = {
        {IDC_VECTOR_MAP, quillon::kOnGMToolused, &Nobody::On}};
    for (int granted = 0;; ++granted) {
        HRESULT hr = E_PENDING;
        RefusedCall call;
        {
            ui::EventSinkMap map;
            call = CallRefusingAllocation(
                nullptr, [&] { hr = map.Connect(dialog_.Handle(), nobody, kEvents); }, 1, granted);
        }
        ASSERT_TRUE(call.installed);
        EXPECT_EQ(References(control_), references_) << "allocation " << granted + 1 << " refused";
        if (!call.refused) {
            EXPECT_EQ(hr, S_OK);
            break;
        }
        ASSERT_LT(granted, 1000);
    }
}

} // namespace
