// The arguments of one event, in declared order; fired in the reverse order
// that IDispatch::Invoke expects. Owns the texts it holds.
#pragma once

#include <windows.h>

#include <oleauto.h>

#include <vector>

namespace com {

class EventArgs
{
  public:
    EventArgs() = default;
    EventArgs(const EventArgs&) = delete;
    EventArgs& operator=(const EventArgs&) = delete;
    ~EventArgs();

    EventArgs& I4(long value);
    EventArgs& I2(short value);
    EventArgs& Bool(bool value);
    EventArgs& Bstr(const wchar_t* value);
    EventArgs& UI2(unsigned short value);
    EventArgs& UI4(unsigned long value);
    EventArgs& R4(float value);
    EventArgs& R8(double value);
    // Held for the call; the sink may keep its own reference.
    EventArgs& Dispatch(IDispatch* value);
    // By reference: the sink writes back through the caller's variable.
    EventArgs& BoolRef(VARIANT_BOOL* value);
    EventArgs& R4Ref(float* value);

    // The parameters as Invoke takes them (last argument first).
    DISPPARAMS Params();

  private:
    VARIANT& Add(VARTYPE type);
    std::vector<VARIANT> values_;
    std::vector<VARIANT> reversed_;
};

} // namespace com
