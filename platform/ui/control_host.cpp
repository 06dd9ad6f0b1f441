/*
 * Implements the KestrinControlHost window class and the ControlHost wrapper over it. The host's
 * window procedure keeps a HostData record in GWLP_USERDATA from WM_NCCREATE to WM_NCDESTROY,
 * creates the control its window text names during WM_CREATE, and passes size, focus and
 * destruction on to the ControlSite. ControlHost reaches that record only through DataOf, which
 * first checks the window's class name, so it reads nothing from a window of another class.
 * InitControlHosting registers the class, so it has to run before any host window is made.
 */
#include "platform/ui/control_host.h"

#include "platform/ui/control_site.h"
#include "platform/ui/exception_boundary.h"

#include <cwchar>
#include <new>

namespace ui {
namespace {

// What a host window keeps: its site, or why it has none.
struct HostData
{
    ControlSite* site = nullptr;
    // E_PENDING until WM_CREATE stores the creation result.
    HRESULT result = E_PENDING;
};

HostData* DataOf(HWND host)
{
    // 32 characters hold the 18-character class name and its terminator; a longer name is cut and
    // then fails the compare.
    wchar_t name[32];
    if (!host || !GetClassNameW(host, name, 32) || lstrcmpW(name, kControlHostClass) != 0)
        return nullptr;
    return reinterpret_cast<HostData*>(GetWindowLongPtrW(host, GWLP_USERDATA));
}

// A reference to the control for one call, let go however the call ends.
class HeldDispatch
{
  public:
    explicit HeldDispatch(IDispatch* dispatch) : dispatch_(dispatch)
    {
        if (dispatch_)
            dispatch_->AddRef();
    }
    ~HeldDispatch()
    {
        if (dispatch_)
            dispatch_->Release();
    }
    HeldDispatch(const HeldDispatch&) = delete;
    HeldDispatch& operator=(const HeldDispatch&) = delete;
    IDispatch* Get() const { return dispatch_; }

  private:
    IDispatch* dispatch_;
};

// The window text names the control: a class id, or a ProgID.
HRESULT CreateNamedControl(HWND host, const wchar_t* name, ControlSite** site)
{
    CLSID clsid{};
    // A leading brace means the class id string form, as StringFromGUID2 writes it in Create; any
    // other text is looked up as a ProgID.
    HRESULT hr = name && name[0] == L'{' ? CLSIDFromString(name, &clsid) : CLSIDFromProgID(name, &clsid);
    if (SUCCEEDED(hr))
        hr = ControlSite::Create(host, clsid, site);
    if (FAILED(hr)) {
        // The name is the window's text, of any length: the line is cut.
        wchar_t text[160];
        // %.64ls caps the name at 64 characters so the whole line fits in 160.
        std::swprintf(text, 160, L"KestrinControlHost: cannot create the control %.64ls (0x%08lX)\n",
                      name ? name : L"", static_cast<unsigned long>(hr));
        OutputDebugStringW(text);
    }
    return hr;
}

LRESULT HandleHostMessage(HWND hwnd, UINT message, WPARAM wp, LPARAM lp)
{
    // Null for messages before WM_NCCREATE; WM_CREATE can use the record without a check, because
    // a FALSE from WM_NCCREATE stops the window being made.
    HostData* data = reinterpret_cast<HostData*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (message) {
    case WM_NCCREATE:
        // Without its record the window is not made.
        data = new (std::nothrow) HostData;
        if (!data)
            return FALSE;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(data));
        break;
    case WM_CREATE:
        // A control that cannot be made leaves an empty host: the dialog
        // still opens, and the wrapper reports the failure.
        data->result = CreateNamedControl(hwnd, reinterpret_cast<CREATESTRUCTW*>(lp)->lpszName, &data->site);
        // Returning 0 even on failure keeps the window, so Create can read the result and then
        // destroy it.
        return 0;
    case WM_SIZE:
        if (data && data->site)
            data->site->Resize();
        return 0;
    case WM_SETFOCUS:
        if (data && data->site && data->site->ControlWindow())
            SetFocus(data->site->ControlWindow());
        return 0;
    case WM_ERASEBKGND:
        // With a control covering the client area the background is left to it; an empty host is
        // painted COLOR_BTNFACE.
        if (data && data->site)
            return 1;
        break;
    case WM_DESTROY:
        // The control is closed while the window still exists; the site itself lives until
        // WM_NCDESTROY drops the host's reference.
        if (data && data->site)
            data->site->Close();
        break;
    case WM_NCDESTROY:
        if (data) {
            if (data->site)
                data->site->Release();
            delete data;
            // Cleared so any later message finds no freed record.
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        }
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wp, lp);
}

LRESULT CALLBACK HostProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp)
{
    try {
        return HandleHostMessage(hwnd, message, wp, lp);
    } catch (...) {
        // The system calls the window procedure, so no exception may leave it; the message falls
        // back to default handling.
        ReportStoppedException(hwnd, L"control host");
        return DefWindowProcW(hwnd, message, wp, lp);
    }
}

std::wstring WindowText(HWND hwnd)
{
    wchar_t text[128] = {};
    // Text past 127 characters is cut.
    GetWindowTextW(hwnd, text, 128);
    return text;
}

} // namespace

HRESULT InitControlHosting()
{
    // OleInitialize puts the thread in the single-threaded apartment; EndControlHosting balances
    // it.
    const HRESULT hr = OleInitialize(nullptr);
    if (FAILED(hr))
        return hr;
    WNDCLASSW wc{};
    // CS_GLOBALCLASS lets dialog templates from any module of the process name the class.
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = &HostProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kControlHostClass;
    // A call on a second thread finds the class already registered and still succeeds.
    if (!RegisterClassW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return HRESULT_FROM_WIN32(GetLastError());
    return S_OK;
}

void EndControlHosting()
{
    OleUninitialize();
}

ControlSite* ControlHost::SiteOf(HWND host)
{
    HostData* data = DataOf(host);
    return data ? data->site : nullptr;
}

bool ControlHost::Bind(HWND dialog, int id)
{
    HWND host = GetDlgItem(dialog, id);
    // DataOf checks the class, so an item of another kind is refused and nothing is bound.
    if (!DataOf(host))
        return false;
    host_ = host;
    label_ = WindowText(host);
    // host_ stays bound even when the control is missing, so CreationResult can read why from the
    // record.
    return SiteOf(host_) != nullptr;
}

bool ControlHost::Create(const CLSID& clsid, DWORD style, const RECT& rect, HWND parent, int id)
{
    wchar_t name[40];
    if (!StringFromGUID2(clsid, name, 40))
        return false;
    host_ = CreateWindowExW(0, kControlHostClass, name, style, rect.left, rect.top, rect.right - rect.left,
                            rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                            GetModuleHandleW(nullptr), nullptr);
    // Here the label is the class id string; Bind takes the host's window text instead.
    label_ = name;
    if (!host_) {
        result_ = HRESULT_FROM_WIN32(GetLastError());
        return false;
    }
    if (SiteOf(host_))
        return true;
    // Read before destroying: the result lives in the record that WM_NCDESTROY deletes.
    result_ = CreationResult();
    ::DestroyWindow(host_);
    host_ = nullptr;
    return false;
}

HWND ControlHost::ControlWindow() const
{
    ControlSite* site = SiteOf(host_);
    return site ? site->ControlWindow() : nullptr;
}

IDispatch* ControlHost::Dispatch() const
{
    ControlSite* site = SiteOf(host_);
    return site ? site->Dispatch() : nullptr;
}

IUnknown* ControlHost::Object() const
{
    ControlSite* site = SiteOf(host_);
    return site ? site->Object() : nullptr;
}

HRESULT ControlHost::CreationResult() const
{
    HostData* data = DataOf(host_);
    // Without a host record, result_ gives E_HANDLE, the window-creation error, or the control's
    // failure that Create saved before destroying the window.
    return data ? data->result : result_;
}

void ControlHost::CallMethod(DISPID id, DispatchArgs& args, DispatchResult* result) const
{
    Invoke(id, DISPATCH_METHOD, args, result);
}

void ControlHost::GetProperty(DISPID id, DispatchResult* result) const
{
    DispatchArgs none;
    Invoke(id, DISPATCH_PROPERTYGET, none, result);
}

void ControlHost::SetProperty(DISPID id, DispatchArgs& value, DispatchResult* result) const
{
    Invoke(id, DISPATCH_PROPERTYPUT, value, result);
}

void ControlHost::Invoke(DISPID id, WORD flags, DispatchArgs& args, DispatchResult* result) const
{
    // The call may close the host, which then lets go of the control.
    const HeldDispatch dispatch(Dispatch());
    // A copy for the call, so the text passed does not depend on label_ while the control runs.
    const std::wstring label = label_;
    InvokeDispatch(dispatch.Get(), label.c_str(), id, flags, args, result);
}

} // namespace ui
