// A control that fills its exception record only when asked (through
// pfnDeferredFillIn): the caller still gets the control's code and text.
#include "platform/com/unknown_object.h"
#include "platform/ui/dispatch_call.h"

#include <gtest/gtest.h>

namespace {

constexpr HRESULT kControlsOwnCode = 0x80040301;

// The deferred fill-in: it writes the control's own code and text into the record it is given,
// then clears its own pointer so the record no longer asks to be filled in.
HRESULT STDMETHODCALLTYPE FillIn(EXCEPINFO* exception)
{
    exception->scode = kControlsOwnCode;
    exception->bstrDescription = SysAllocString(L"filled in late");
    exception->pfnDeferredFillIn = nullptr;
    return S_OK;
}

class DeferringControl final : public com::UnknownObject<IDispatch>
{
  public:
    bool Answers(REFIID iid) const override { return IsEqualIID(iid, IID_IDispatch); }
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
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO* exception,
                                     UINT*) override
    {
        *exception = EXCEPINFO{};
        // The record is left empty apart from the callback, so the code and text can reach the
        // caller only if InvokeDispatch runs pfnDeferredFillIn before it reads the record.
        exception->pfnDeferredFillIn = &FillIn;
        return DISP_E_EXCEPTION;
    }
};

TEST(DispatchCall, ADeferredExceptionRecordIsFilledInBeforeItIsRead)
{
    auto* control = new DeferringControl();
    ui::DispatchArgs args;
    ui::DispatchResult result;
    ui::InvokeDispatch(control, L"deferring", 1, DISPATCH_METHOD, args, &result);
    // The control is released before result is checked, so the expectations rest only on what
    // result holds.
    control->Release();
    // hr carries the scode written by FillIn, not the DISP_E_EXCEPTION that Invoke returned.
    EXPECT_EQ(result.hr, kControlsOwnCode);
    EXPECT_EQ(result.description, L"filled in late");
}

} // namespace
