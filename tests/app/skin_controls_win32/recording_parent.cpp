/*
 * A visible top-level pop-up that appends chosen messages and notification codes to its public
 * recorded vector as they arrive, plus a pump for everything queued on the thread. Tests compare
 * recorded with lists of Recorded through operator== and print mismatches through operator<<.
 * Plain messages are filtered in WindowProc before the base handling, and notifications are
 * filtered in OnNotify, which returns false for every one.
 */
#include "recording_parent.h"

#include "platform/ui/window_class.h"

namespace skintest {

std::ostream& operator<<(std::ostream& out, const Recorded& r)
{
    // Switches back to decimal so the stream is not left in hex for later output.
    return out << "{0x" << std::hex << r.message << ", 0x" << r.wp << ", 0x" << r.lp << std::dec << "}";
}

bool RecordingParent::Create(const RECT& rect)
{
    return CreateEx(0,
                    ui::RegisterPlainClass(0, LoadCursor(nullptr, IDC_ARROW),
                                           static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))),
                    L"controls", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, rect, nullptr, 0);
}

LRESULT RecordingParent::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    // A message outside the set is passed on unrecorded.
    if (messages_.count(message))
        recorded.push_back({message, wp, lp});
    return Window::WindowProc(message, wp, lp);
}

// Notifications are recorded by sender's id and code (as a negative int,
// the same on both architectures).
bool RecordingParent::OnNotify(NMHDR* header, LRESULT*)
{
    const int code = static_cast<int>(header->code);
    if (notify_codes_.count(code))
        recorded.push_back({WM_NOTIFY, header->idFrom, code});
    return false;
}

void PumpQueue()
{
    MSG msg;
    // Returns as soon as the queue is empty without waiting, so a timer not yet due is not handled
    // here.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        ui::Window::DispatchWithPreTranslate(&msg);
}

} // namespace skintest
