// A modeless dialog that hosts the control under test, records the
// notifications its children send or post, and runs the message loop the
// program runs (the PreTranslateMessage chain, then dispatch).
#pragma once

#include "platform/ui/dialog.h"

#include <commctrl.h>

#include <vector>

namespace controls_test {

struct Notification
{
    UINT_PTR id;
    int code;
    bool operator==(const Notification& o) const { return id == o.id && code == o.code; }
};

class ControlHost : public ui::Dialog
{
  public:
    ControlHost();
    ~ControlHost() override;

    std::vector<Notification> notifications;
    // WM_COMMAND from children: control id and notification code.
    std::vector<Notification> commands;
    // The last DTN_DATETIMECHANGE's time and the last MCN_SELECT's end.
    SYSTEMTIME changed_time{};
    SYSTEMTIME selected_end{};

  protected:
    bool OnNotify(NMHDR* header, LRESULT* result) override;
    bool OnCommand(int id, int code, HWND control) override;
};

// One host for a whole test program: each top-level window closed under
// Xvfb without a window manager costs seconds.
ControlHost& SharedHost();

// Handles this thread's queued messages until none is left.
void PumpMessages();
// Posts a key press (WM_KEYDOWN, and WM_KEYUP) to a window and handles it.
void PressKey(HWND window, UINT key);
// A left click at a client point: press, release, each handled.
void Click(HWND window, int x, int y);

} // namespace controls_test
