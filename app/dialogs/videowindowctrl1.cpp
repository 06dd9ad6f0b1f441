/*
 * Wraps the hosted video-window control: each call packs its arguments into DispatchArgs in
 * parameter order, invokes the control's method by dispatch id through host_, and reads the reply
 * as a 32-bit integer. Every call goes through host_, which Bind or Create attaches to a window.
 */
#include "app/dialogs/videowindowctrl1.h"

#include "platform/casement/casement_ids.h"

namespace kestrin {

bool CVideowindowctrl1::Create(DWORD style, const RECT& rect, HWND parent, int id)
{
    return host_.Create(casement::kClassId, style, rect, parent, id);
}

// The reply is read as I4 whatever the method; the setters here drop it.
long CVideowindowctrl1::Call(DISPID id, ui::DispatchArgs& args)
{
    ui::DispatchResult result;
    host_.CallMethod(id, args, &result);
    return result.I4();
}

void CVideowindowctrl1::SetWindowCount(int count)
{
    ui::DispatchArgs args;
    Call(casement::kSetWindowCount, args.I4(count));
}

void CVideowindowctrl1::SetPaneButton(int pane, int button, int state)
{
    ui::DispatchArgs args;
    // The state is narrowed to a short, so only values in the 16-bit range pass unchanged.
    Call(casement::kSetPaneButton, args.I4(pane).I4(button).I2(static_cast<short>(state)));
}

int CVideowindowctrl1::GetPaneButton(int pane, int button)
{
    ui::DispatchArgs args;
    return static_cast<int>(Call(casement::kGetPaneButton, args.I4(pane).I4(button)));
}

void CVideowindowctrl1::SetSinglePane(bool on)
{
    ui::DispatchArgs args;
    Call(casement::kSetSinglePane, args.Bool(on));
}

int CVideowindowctrl1::GetDisplayState()
{
    // The control fills two shorts by reference; only the first is returned.
    short state = 0, unused = 0;
    ui::DispatchArgs args;
    Call(casement::kGetDisplayState, args.I2Ref(&state).I2Ref(&unused));
    return state;
}

int CVideowindowctrl1::GetSelectedPane()
{
    ui::DispatchArgs none;
    return static_cast<int>(Call(casement::kGetSelectedPane, none));
}

HWND CVideowindowctrl1::GetPaneWindow(int pane)
{
    ui::DispatchArgs args;
    // Window handles keep their meaning in 32 bits.
    return reinterpret_cast<HWND>(static_cast<INT_PTR>(Call(casement::kGetPaneWindow, args.I4(pane))));
}

void CVideowindowctrl1::SetPaneIdle(int pane, bool idle)
{
    ui::DispatchArgs args;
    Call(casement::kSetPaneIdle, args.I4(pane).Bool(idle));
}

void CVideowindowctrl1::SetZoomMode(int pane, int mode)
{
    ui::DispatchArgs args;
    Call(casement::kSetZoomMode, args.I4(pane).I2(static_cast<short>(mode)));
}

void CVideowindowctrl1::RefreshPane(int pane)
{
    ui::DispatchArgs args;
    Call(casement::kRefreshPane, args.I4(pane));
}

// Invalidates the host with erase, then redraws the inner control window and all its children;
// each step is skipped when its window is absent.
void CVideowindowctrl1::Repaint()
{
    if (host_.Handle())
        InvalidateRect(host_.Handle(), nullptr, TRUE);
    if (HWND control = host_.ControlWindow())
        RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void CVideowindowctrl1::SetLanguageFile(const wchar_t* path)
{
    ui::DispatchArgs args;
    Call(casement::kSetLanguageFile, args.Bstr(path));
}

void CVideowindowctrl1::Initialise()
{
    ui::DispatchArgs none;
    Call(casement::kInitialise, none);
}

void CVideowindowctrl1::SetFrameWidth(short width)
{
    ui::DispatchArgs args;
    Call(casement::kSetFrameWidth, args.I2(width));
}

void CVideowindowctrl1::SetOption(long id, bool on)
{
    ui::DispatchArgs args;
    Call(casement::kSetOption, args.I4(id).Bool(on));
}

// A property put rather than a method call, so it bypasses Call; the result is discarded.
void CVideowindowctrl1::SetBackColor(unsigned long colour)
{
    ui::DispatchArgs value;
    ui::DispatchResult result;
    host_.SetProperty(casement::kBackColor, value.UI4(colour), &result);
}

} // namespace kestrin
