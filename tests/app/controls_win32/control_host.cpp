/*
 * The host dialog is made modeless from its resource, placed at 100,100 with a size of 500 by 300,
 * and destroyed with its object. Each WM_NOTIFY is recorded by sender id and code, keeping the
 * date-time change's time and the calendar selection's end. Each child WM_COMMAND is recorded too,
 * while commands without a control go to the dialog. The input helpers post their messages and
 * then pump the queue, so the messages are handled before the helpers return.
 */
#include "control_host.h"

#include "controls_test_resources.h"

namespace controls_test {

ControlHost::ControlHost() : Dialog(IDD_CONTROL_HOST)
{
    Create(nullptr);
    SetWindowPos(nullptr, 100, 100, 500, 300, SWP_NOZORDER);
}

ControlHost::~ControlHost()
{
    DestroyWindow();
}

bool ControlHost::OnNotify(NMHDR* header, LRESULT* result)
{
    notifications.push_back(Notification{header->idFrom, static_cast<int>(header->code)});
    if (header->code == DTN_DATETIMECHANGE)
        changed_time = reinterpret_cast<NMDATETIMECHANGE*>(header)->st;
    if (header->code == MCN_SELECT)
        selected_end = reinterpret_cast<NMSELCHANGE*>(header)->stSelEnd;
    *result = 0;
    return true;
}

ControlHost& SharedHost()
{
    static ControlHost host;
    return host;
}

bool ControlHost::OnCommand(int id, int code, HWND control)
{
    if (!control)
        return Dialog::OnCommand(id, code, control);
    commands.push_back(Notification{static_cast<UINT_PTR>(id), code});
    return true;
}

void PumpMessages()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        ui::Window::DispatchWithPreTranslate(&msg);
}

void PressKey(HWND window, UINT key)
{
    PostMessageW(window, WM_KEYDOWN, key, 1);
    PostMessageW(window, WM_KEYUP, key, 0xC0000001);
    PumpMessages();
}

void Click(HWND window, int x, int y)
{
    POINT screen{x, y};
    ClientToScreen(window, &screen);
    SetCursorPos(screen.x, screen.y);
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    PumpMessages();
}

} // namespace controls_test
