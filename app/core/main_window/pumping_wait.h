// Waits of the UI thread that cannot deadlock: a worker inside SendMessage
// to a window of this thread is served while the UI thread waits, and every
// wait ends at a deadline.
#pragma once

#include <windows.h>

#include <functional>

namespace kestrin {

// A point in time, GetTickCount based.
class WaitDeadline
{
  public:
    explicit WaitDeadline(DWORD ms) : m_end(GetTickCount() + ms) {}
    DWORD Remaining() const;

  private:
    DWORD m_end;
};

// Asked after every message a wait served: true ends the wait at once,
// before done() is asked again. A handler's wait gives up so when the main
// window closed inside such a message (the update's question), since what
// done() reads may have gone with the window.
using WaitAbandoned = std::function<bool()>;

// True when the handle was signalled before the deadline.
bool WaitPumpingSent(HANDLE handle, const WaitDeadline& deadline);
// True when done() became true before the deadline (and before the wait
// was abandoned); it is polled.
bool WaitPumpingSentUntil(const std::function<bool()>& done, const WaitDeadline& deadline,
                          const WaitAbandoned& abandoned = nullptr);

} // namespace kestrin
