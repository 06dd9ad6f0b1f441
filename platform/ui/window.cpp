/*
 * Ties system windows to Window objects. Attach installs RoutingProc as the window procedure and
 * records handle to object in a process-wide map. RoutingProc looks up each message's object
 * there, runs its virtual WindowProc inside the exception boundary, and on WM_NCDESTROY detaches
 * the object and calls PostNcDestroy. WindowProc first reflects command, notify and owner-draw
 * messages to child objects, then offers them to the window itself, and otherwise uses Default.
 * Default passes the thread's current message to the procedure that was replaced. CreateEx runs
 * the creation inside a CreationScope and succeeds only when the new handle is the one this object
 * was attached to.
 */
#include "platform/ui/window.h"

#include "platform/ui/creation_scope.h"
#include "platform/ui/drawn_menu.h"
#include "platform/ui/exception_boundary.h"

#include <unordered_map>
#include <vector>

namespace ui {
namespace {

// Handle to object, for every thread's windows.
class HandleMap
{
  public:
    // The lock is needed because windows on any thread look themselves up here.
    HandleMap() { InitializeCriticalSection(&lock_); }
    ~HandleMap() { DeleteCriticalSection(&lock_); }

    void Add(HWND hwnd, Window* window)
    {
        EnterCriticalSection(&lock_);
        map_[hwnd] = window;
        LeaveCriticalSection(&lock_);
    }
    void Remove(HWND hwnd)
    {
        EnterCriticalSection(&lock_);
        map_.erase(hwnd);
        LeaveCriticalSection(&lock_);
    }
    Window* Find(HWND hwnd)
    {
        EnterCriticalSection(&lock_);
        const auto it = map_.find(hwnd);
        Window* window = it == map_.end() ? nullptr : it->second;
        LeaveCriticalSection(&lock_);
        return window;
    }

  private:
    CRITICAL_SECTION lock_;
    // The objects are not owned here; only Remove drops an entry.
    std::unordered_map<HWND, Window*> map_;
};

HandleMap& Handles()
{
    static HandleMap map;
    return map;
}

// The message being handled, for Default().
struct CurrentMessage
{
    UINT message;
    WPARAM wp;
    LPARAM lp;
};
// Per thread, because each thread runs its own windows' procedures. RoutingProc saves and restores
// it around nested messages.
thread_local CurrentMessage t_current{};

} // namespace

Window::~Window()
{
    // When WM_NCDESTROY reaches RoutingProc, the object is detached there and hwnd_ is cleared, so
    // the second check only catches a handle that was not detached that way.
    if (hwnd_ && ::IsWindow(hwnd_))
        ::DestroyWindow(hwnd_);
    if (hwnd_)
        Detach();
}

Window* Window::FromHandle(HWND hwnd)
{
    return hwnd ? Handles().Find(hwnd) : nullptr;
}

void Window::Attach(HWND hwnd)
{
    hwnd_ = hwnd;
    Handles().Add(hwnd, this);
    // original_ is the procedure that was replaced, and DefWindowProc calls it for unhandled
    // messages. The map entry is made before the swap, so the first routed message already finds
    // this object.
    original_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Window::RoutingProc)));
}

void Window::Detach()
{
    // The old procedure is put back only while RoutingProc is still installed. If another subclass
    // sits on top, restoring it would drop that subclass.
    if (reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd_, GWLP_WNDPROC)) == &Window::RoutingProc)
        SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
    Handles().Remove(hwnd_);
    hwnd_ = nullptr;
    original_ = nullptr;
}

bool Window::PreCreateWindow(CREATESTRUCTW&)
{
    return true;
}

bool Window::CreateEx(DWORD ex_style, const wchar_t* class_name, const wchar_t* text, DWORD style,
                      const RECT& rect, HWND parent, UINT id, void* param)
{
    // One object holds at most one window.
    if (hwnd_)
        return false;
    CREATESTRUCTW cs{};
    cs.dwExStyle = ex_style;
    cs.lpszClass = class_name;
    cs.lpszName = text;
    cs.style = static_cast<LONG>(style);
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.right - rect.left;
    cs.cy = rect.bottom - rect.top;
    cs.hwndParent = parent;
    // For a child window the menu field carries the control id.
    cs.hMenu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id));
    cs.hInstance = GetModuleHandleW(nullptr);
    cs.lpCreateParams = param;
    // A derived class may change any field or refuse the creation.
    if (!PreCreateWindow(cs))
        return false;
    CreationScope scope(this);
    HWND hwnd = CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x,
                                cs.y, cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // Also false when the window was created but this object was not the one attached to it during
    // creation.
    return hwnd != nullptr && hwnd == hwnd_;
}

bool Window::SubclassWindow(HWND hwnd)
{
    // Refused for a null handle, when this object already holds a window, or when another object
    // already routes this handle.
    if (!hwnd || hwnd_ || FromHandle(hwnd))
        return false;
    Attach(hwnd);
    // Runs after Attach, so a derived class sees hwnd_ set.
    PreSubclassWindow();
    return true;
}

HWND Window::UnsubclassWindow()
{
    HWND hwnd = hwnd_;
    if (hwnd)
        Detach();
    return hwnd;
}

bool Window::DestroyWindow()
{
    return hwnd_ && ::DestroyWindow(hwnd_) != FALSE;
}

WideString Window::GetWindowText() const
{
    const int length = GetWindowTextLengthW(hwnd_);
    std::vector<wchar_t> text(static_cast<std::size_t>(length) + 1);
    const int got = GetWindowTextW(hwnd_, text.data(), length + 1);
    // got, not length, sizes the result, because the reported length can be more than the text
    // returned.
    return WideString(text.data(), got);
}

RECT Window::GetClientRect() const
{
    RECT rect{};
    ::GetClientRect(hwnd_, &rect);
    return rect;
}

RECT Window::GetWindowRect() const
{
    RECT rect{};
    ::GetWindowRect(hwnd_, &rect);
    return rect;
}

LRESULT CALLBACK Window::RoutingProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp)
{
    // A handle whose object is no longer in the map gets the system's default handling.
    Window* window = FromHandle(hwnd);
    if (!window)
        return DefWindowProcW(hwnd, message, wp, lp);
    // Saved and restored because a handler can send messages that re-enter here on this thread,
    // and Default has to answer the message at its own level.
    const CurrentMessage outer = t_current;
    t_current = {message, wp, lp};
    LRESULT result = 0;
    try {
        result = window->WindowProc(message, wp, lp);
    } catch (...) {
        ReportStoppedException(hwnd, L"window procedure");
        // Unhandled: the window's own procedure answers, unless the report
        // (a box, say) let the window or its object go.
        if (FromHandle(hwnd) == window)
            result = window->Default();
    }
    t_current = outer;
    // The handler may have freed the object: only the map is asked.
    if (message == WM_NCDESTROY && FromHandle(hwnd) == window) {
        // Detach comes before PostNcDestroy, so PostNcDestroy may delete the object without it
        // being touched again.
        window->Detach();
        window->PostNcDestroy();
    }
    return result;
}

LRESULT Window::Default()
{
    // Only meaningful during a routed message; outside one, the saved state is the zeroed one.
    return DefWindowProc(t_current.message, t_current.wp, t_current.lp);
}

LRESULT Window::DefWindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    if (!original_)
        return DefWindowProcW(hwnd_, message, wp, lp);
    return CallWindowProcW(original_, hwnd_, message, wp, lp);
}

LRESULT Window::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    LRESULT result = 0;
    // Reflection comes first, so a message a child object claims never reaches this window's
    // OnCommand or OnNotify.
    if (RouteToChild(message, wp, lp, &result))
        return result;
    // A true return from OnCommand answers 0.
    if (message == WM_COMMAND && OnCommand(LOWORD(wp), HIWORD(wp), reinterpret_cast<HWND>(lp)))
        return 0;
    if (message == WM_NOTIFY && lp && OnNotify(reinterpret_cast<NMHDR*>(lp), &result))
        return result;
    return Default();
}

bool Window::RouteToChild(UINT message, WPARAM wp, LPARAM lp, LRESULT* result)
{
    switch (message) {
    case WM_COMMAND:
        // Commands from menus and accelerators carry no control handle in lp and are not
        // reflected.
        return lp && ReflectTo(reinterpret_cast<HWND>(lp), message, wp, lp, result);
    case WM_NOTIFY:
        return lp && ReflectTo(reinterpret_cast<NMHDR*>(lp)->hwndFrom, message, wp, lp, result);
    case WM_DRAWITEM: {
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
        // Owner-drawn menu items have no child window, so the drawn menu paints them.
        if (item->CtlType == ODT_MENU) {
            *result = TRUE;
            return DrawnMenu::Draw(item);
        }
        return ReflectTo(item->hwndItem, message, wp, lp, result);
    }
    case WM_MEASUREITEM: {
        // TRUE is the answer whenever the message is claimed.
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
        *result = TRUE;
        if (item->CtlType == ODT_MENU)
            return DrawnMenu::Measure(item);
        // A measure request names the control only by its id.
        Window* child = ChildToMeasure(item->CtlID);
        return child && child->MeasureItem(item);
    }
    default:
        return false;
    }
}

// A combo box measures its items while it is being created, before its
// parent can find it by id: then it is this thread's window in creation.
Window* Window::ChildToMeasure(UINT control_id) const
{
    if (Window* child = FromHandle(::GetDlgItem(hwnd_, static_cast<int>(control_id))))
        return child;
    Window* creating = CreationScope::Creating();
    // Accepted only when the window in creation is a child of this window with that id.
    if (creating && creating != this && ::GetParent(creating->hwnd_) == hwnd_ &&
        static_cast<UINT>(::GetDlgCtrlID(creating->hwnd_)) == control_id)
        return creating;
    return nullptr;
}

bool Window::ReflectTo(HWND child_handle, UINT message, WPARAM wp, LPARAM lp, LRESULT* result)
{
    Window* child = FromHandle(child_handle);
    // A window never reflects a message to itself.
    if (!child || child == this)
        return false;
    switch (message) {
    case WM_COMMAND:
        *result = 0;
        // The child gets only the notification code and answers 0 when it claims the command.
        return child->OnReflectedCommand(HIWORD(wp));
    case WM_NOTIFY:
        return child->OnReflectedNotify(reinterpret_cast<NMHDR*>(lp), result);
    case WM_DRAWITEM:
        *result = TRUE;
        return child->DrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lp));
    default:
        return false;
    }
}

bool Window::PreTranslateMessage(MSG*)
{
    return false;
}

bool Window::OnCommand(int, int, HWND)
{
    return false;
}

bool Window::OnNotify(NMHDR*, LRESULT*)
{
    return false;
}

bool Window::OnReflectedNotify(NMHDR*, LRESULT*)
{
    return false;
}

bool Window::OnReflectedCommand(int)
{
    return false;
}

bool Window::DrawItem(DRAWITEMSTRUCT*)
{
    return false;
}

bool Window::MeasureItem(MEASUREITEMSTRUCT*)
{
    return false;
}

bool Window::WalkPreTranslateTree(MSG* msg)
{
    // Walks up from the message's window through its parents. The walk stops after the first
    // window that is not a child, so an owner window never sees the messages of the window it
    // owns.
    for (HWND hwnd = msg->hwnd; hwnd; hwnd = ::GetParent(hwnd)) {
        Window* window = FromHandle(hwnd);
        if (window && window->PreTranslateMessage(msg))
            return true;
        if (!(GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD))
            break;
    }
    return false;
}

void Window::DispatchWithPreTranslate(MSG* msg)
{
    // A message claimed by a window's PreTranslateMessage is neither translated nor dispatched.
    if (WalkPreTranslateTree(msg))
        return;
    TranslateMessage(msg);
    DispatchMessageW(msg);
}

} // namespace ui
