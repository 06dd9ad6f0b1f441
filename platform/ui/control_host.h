// A hosted control as a child window of a dialog. The host window class
// "KestrinControlHost" names its control by class id in its window text,
// so a dialog template item
//   CONTROL "{56405723-8E20-404C-B2DA-3CFE65D9D1A3}", 1000, "KestrinControlHost", WS_CHILD | WS_VISIBLE, ...
// creates the control while the dialog initialises; Create makes one in
// code. ControlHost is the wrapper a dialog binds to such a window: it
// calls the control's members by dispatch id.
#pragma once

#include "platform/ui/dispatch_call.h"

#include <string>

namespace ui {

class ControlSite;

constexpr wchar_t kControlHostClass[] = L"KestrinControlHost";

// Once per thread that hosts controls, before the first dialog with one:
// the single-threaded apartment and the host window class.
HRESULT InitControlHosting();
void EndControlHosting();

class ControlHost
{
  public:
    ControlHost() = default;
    ControlHost(const ControlHost&) = delete;
    ControlHost& operator=(const ControlHost&) = delete;

    // Binds to the host window of a dialog item; false when the item is no
    // host or its control could not be made (CreationResult says why).
    bool Bind(HWND dialog, int id);
    // Makes a host window with its control; false with CreationResult set
    // when the control cannot be made (the window is then destroyed).
    bool Create(const CLSID& clsid, DWORD style, const RECT& rect, HWND parent, int id);

    HWND Handle() const { return host_; }
    // The control's own window, a child of the host window.
    HWND ControlWindow() const;
    IDispatch* Dispatch() const;
    IUnknown* Object() const;
    HRESULT CreationResult() const;

    // Calls by dispatch id; a failed call gives its result code in
    // result->hr and leaves the value empty.
    void CallMethod(DISPID id, DispatchArgs& args, DispatchResult* result) const;
    void GetProperty(DISPID id, DispatchResult* result) const;
    void SetProperty(DISPID id, DispatchArgs& value, DispatchResult* result) const;

    // The site behind a host window, or null.
    static ControlSite* SiteOf(HWND host);

  private:
    void Invoke(DISPID id, WORD flags, DispatchArgs& args, DispatchResult* result) const;

    HWND host_ = nullptr;
    std::wstring label_;
    HRESULT result_ = E_HANDLE; // when there is no host window
};

} // namespace ui
