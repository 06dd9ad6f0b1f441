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

// True when the handle was signalled before the deadline.
bool WaitPumpingSent(HANDLE handle, const WaitDeadline& deadline);
// True when done() became true before the deadline; it is polled.
bool WaitPumpingSentUntil(const std::function<bool()>& done, const WaitDeadline& deadline);

} // namespace kestrin
