// The control's IObjectSafety: it declares itself safe for untrusted
// callers on its dispatch interface and for untrusted data on its
// persistence interfaces, as hosts that check it expect.
#pragma once

#include "platform/com/control.h"
#include "platform/com/tear_off.h"

#include <objsafe.h>

namespace quillon {

struct XObjectSafety final : com::TearOff<IObjectSafety, com::Control>
{
    HRESULT STDMETHODCALLTYPE GetInterfaceSafetyOptions(REFIID iid, DWORD* supported,
                                                        DWORD* enabled) override;
    HRESULT STDMETHODCALLTYPE SetInterfaceSafetyOptions(REFIID iid, DWORD mask, DWORD enabled) override;
};

} // namespace quillon
