// The base of the MapX wrappers: one reference to a MapX object, called
// late-bound by dispatch id through the class layer's call helper (and its
// journal). A failed call raises MapxError; without an object every call
// does nothing and reads give 0.
#pragma once

#include "platform/ui/dispatch_call.h"

#include <string>
#include <utility>

namespace quillon {

class MapxError
{
  public:
    explicit MapxError(HRESULT code, std::wstring description = std::wstring())
        : code_(code), description_(std::move(description))
    {
    }
    HRESULT Code() const { return code_; }
    // MapX's own words for the failure; without them the system's text of
    // the code, or its number.
    std::wstring Description() const;

  private:
    HRESULT code_;
    std::wstring description_;
};

// The class id of a MapX ProgID, looked up once per process and kept (any
// thread); raises MapxError when the ProgID is not registered.
CLSID MapxClassId(const wchar_t* prog_id);

class MapxObject
{
  public:
    MapxObject() = default;
    // Takes over the caller's reference.
    explicit MapxObject(IDispatch* dispatch) : dispatch_(dispatch) {}
    MapxObject(const MapxObject& other);
    MapxObject& operator=(const MapxObject& other);
    ~MapxObject();

    IDispatch* Dispatch() const { return dispatch_; }
    bool IsEmpty() const { return dispatch_ == nullptr; }
    void AttachDispatch(IDispatch* dispatch);
    void ReleaseDispatch();
    // A new object of the ProgID's class in place of the held one.
    void CreateDispatch(const wchar_t* prog_id);

  protected:
    void Call(DISPID id, WORD flags, ui::DispatchArgs& args, ui::DispatchResult* result) const;
    void Method(DISPID id, ui::DispatchArgs& args) const;
    // The object a member gives back (the caller owns the reference; null
    // for none).
    IDispatch* ObjectResult(DISPID id, WORD flags, ui::DispatchArgs& args) const;

    double GetR8(DISPID id) const;
    long GetI4(DISPID id) const;
    short GetI2(DISPID id) const;
    bool GetBool(DISPID id) const;
    std::wstring GetText(DISPID id) const;
    IDispatch* GetRef(DISPID id) const;
    void SetR8(DISPID id, double value);
    void SetI4(DISPID id, long value);
    void SetI2(DISPID id, short value);
    void SetBool(DISPID id, bool value);
    void SetText(DISPID id, const wchar_t* value);
    void SetRef(DISPID id, const MapxObject& value);

  private:
    void Put(DISPID id, ui::DispatchArgs& value);
    IDispatch* dispatch_ = nullptr;
};

} // namespace quillon
