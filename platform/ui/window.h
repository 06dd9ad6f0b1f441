// A window object over a Win32 window handle: the handle map, the create and
// attach paths with their hooks, message dispatch to virtual handlers, default
// processing by the window's original procedure, and reflection of child
// notifications back to the child that sent them.
#pragma once

#include "platform/ui/wide_string.h"

#include <windows.h>

namespace ui {

class Window
{
  public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    // Destroys a window that is still attached.
    virtual ~Window();

    // The object attached to a handle, or null.
    static Window* FromHandle(HWND hwnd);

    HWND Handle() const { return hwnd_; }
    operator HWND() const { return hwnd_; }

    // PreCreateWindow may change the parameters; PreSubclassWindow runs when
    // the window exists, before it receives WM_NCCREATE.
    bool CreateEx(DWORD ex_style, const wchar_t* class_name, const wchar_t* text, DWORD style, const RECT& rect,
                  HWND parent, UINT id, void* param = nullptr);
    // Attaches an existing window (one made by a dialog template, say) and
    // routes its messages here; PreSubclassWindow runs first.
    bool SubclassWindow(HWND hwnd);
    bool SubclassDlgItem(UINT id, HWND parent) { return SubclassWindow(::GetDlgItem(parent, static_cast<int>(id))); }
    // Gives the window back its original procedure.
    HWND UnsubclassWindow();
    bool DestroyWindow();

    // One-line wrappers.
    HWND GetParent() const { return ::GetParent(hwnd_); }
    HWND GetDlgItem(int id) const { return ::GetDlgItem(hwnd_, id); }
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(hwnd_); }
    LONG_PTR GetStyle() const { return GetWindowLongPtrW(hwnd_, GWL_STYLE); }
    LONG_PTR GetExStyle() const { return GetWindowLongPtrW(hwnd_, GWL_EXSTYLE); }
    void ModifyStyle(LONG_PTR remove, LONG_PTR add) { SetWindowLongPtrW(hwnd_, GWL_STYLE, (GetStyle() & ~remove) | add); }
    void ModifyStyleEx(LONG_PTR remove, LONG_PTR add)
    {
        SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, (GetExStyle() & ~remove) | add);
    }
    bool IsWindow() const { return hwnd_ && ::IsWindow(hwnd_); }
    bool IsWindowVisible() const { return ::IsWindowVisible(hwnd_) != FALSE; }
    bool IsWindowEnabled() const { return ::IsWindowEnabled(hwnd_) != FALSE; }
    bool EnableWindow(bool enable = true) { return ::EnableWindow(hwnd_, enable) != FALSE; }
    bool ShowWindow(int command) { return ::ShowWindow(hwnd_, command) != FALSE; }
    bool IsZoomed() const { return ::IsZoomed(hwnd_) != FALSE; }
    void SetWindowText(const wchar_t* text) { SetWindowTextW(hwnd_, text); }
    WideString GetWindowText() const;
    RECT GetClientRect() const;
    RECT GetWindowRect() const;
    bool MoveWindow(int x, int y, int width, int height, bool repaint = true)
    {
        return ::MoveWindow(hwnd_, x, y, width, height, repaint) != FALSE;
    }
    bool SetWindowPos(HWND after, int x, int y, int cx, int cy, UINT flags)
    {
        return ::SetWindowPos(hwnd_, after, x, y, cx, cy, flags) != FALSE;
    }
    void Invalidate(bool erase = true) { ::InvalidateRect(hwnd_, nullptr, erase); }
    void InvalidateRect(const RECT* rect, bool erase = true) { ::InvalidateRect(hwnd_, rect, erase); }
    void UpdateWindow() { ::UpdateWindow(hwnd_); }
    LRESULT SendMessage(UINT message, WPARAM wp = 0, LPARAM lp = 0) const
    {
        return SendMessageW(hwnd_, message, wp, lp);
    }
    bool PostMessage(UINT message, WPARAM wp = 0, LPARAM lp = 0) const
    {
        return PostMessageW(hwnd_, message, wp, lp) != FALSE;
    }
    UINT_PTR SetTimer(UINT_PTR id, UINT ms) { return ::SetTimer(hwnd_, id, ms, nullptr); }
    bool KillTimer(UINT_PTR id) { return ::KillTimer(hwnd_, id) != FALSE; }
    HFONT GetFont() const { return reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)); }
    void SetFont(HFONT font, bool redraw = true) { SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw); }

    // Offers a message to PreTranslateMessage of its window and of each
    // parent up to the top-level window; true when one of them took it.
    static bool WalkPreTranslateTree(MSG* msg);
    // One message of a message loop: the PreTranslateMessage chain, then
    // translation and dispatch.
    static void DispatchWithPreTranslate(MSG* msg);

  protected:
    // Creation hooks.
    virtual bool PreCreateWindow(CREATESTRUCTW& cs);
    virtual void PreSubclassWindow() {}
    // After WM_NCDESTROY, when the handle is already gone from the object.
    virtual void PostNcDestroy() {}

    // The message entry of every window object: classes handle what they
    // need in a switch and pass the rest to their base class.
    virtual LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp);
    // The window's original procedure with the message being handled.
    LRESULT Default();
    // The original procedure with another message (a paint into a given DC, say).
    LRESULT DefWindowProc(UINT message, WPARAM wp, LPARAM lp);

    // Called for the messages of a modal loop before they are dispatched;
    // true means the message was handled and goes no further.
    virtual bool PreTranslateMessage(MSG* msg);

    // Parent side: commands and notifications that no child took. True
    // means handled; *result is WM_NOTIFY's answer.
    virtual bool OnCommand(int id, int code, HWND control);
    virtual bool OnNotify(NMHDR* header, LRESULT* result);

    // Child side of reflection. A reflected notification or command
    // returns true to end there; false lets the parent see it as well.
    virtual bool OnReflectedNotify(NMHDR* header, LRESULT* result);
    virtual bool OnReflectedCommand(int code);
    // Owner-drawn children draw and measure themselves; true when done.
    virtual bool DrawItem(DRAWITEMSTRUCT* item);
    virtual bool MeasureItem(MEASUREITEMSTRUCT* item);

  private:
    friend class CreationScope;
    static LRESULT CALLBACK RoutingProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp);
    void Attach(HWND hwnd);
    void Detach();
    // The parent side of reflection and of drawn menus; true when handled.
    bool RouteToChild(UINT message, WPARAM wp, LPARAM lp, LRESULT* result);
    bool ReflectTo(HWND child, UINT message, WPARAM wp, LPARAM lp, LRESULT* result);
    Window* ChildToMeasure(UINT control_id) const;

    HWND hwnd_ = nullptr;
    WNDPROC original_ = nullptr;
};

} // namespace ui
