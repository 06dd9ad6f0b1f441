/*
 * Implements the UI thread's deadline-bound waits: one on a kernel handle and one that polls a
 * predicate. Both wake on QS_SENDMESSAGE and run only the messages other threads sent, so a worker
 * blocked in SendMessage can return while posted messages stay queued. The predicate wait also
 * asks the abandon check before each poll.
 */
#include "app/core/main_window/pumping_wait.h"

namespace kestrin {

namespace {

// The predicate wait sleeps at most this long between polls of done().
constexpr DWORD kPollMs = 10;

// Runs the messages sent from other threads; posted ones stay queued.
void ServeSentMessages()
{
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}

} // namespace

DWORD WaitDeadline::Remaining() const
{
    const DWORD now = GetTickCount();
    // Subtracting unsigned and reading the result as signed stays right across the tick counter's
    // wrap: m_end 5 and now 0xFFFFFFFB give 10. A passed deadline gives 0.
    const LONG left = static_cast<LONG>(m_end - now);
    return left > 0 ? static_cast<DWORD>(left) : 0;
}

bool WaitPumpingSent(HANDLE handle, const WaitDeadline& deadline)
{
    for (;;) {
        const DWORD result =
            MsgWaitForMultipleObjects(1, &handle, FALSE, deadline.Remaining(), QS_SENDMESSAGE);
        if (result == WAIT_OBJECT_0)
            return true;
        if (result != WAIT_OBJECT_0 + 1)
            return false; // timed out or failed
        ServeSentMessages();
        // A signal that came while messages were served still counts, through one zero-time check.
        if (deadline.Remaining() == 0)
            return WaitForSingleObject(handle, 0) == WAIT_OBJECT_0;
    }
}

bool WaitPumpingSentUntil(const std::function<bool()>& done, const WaitDeadline& deadline,
                          const WaitAbandoned& abandoned)
{
    for (;;) {
        if (abandoned && abandoned())
            return false;
        if (done())
            return true;
        const DWORD left = deadline.Remaining();
        if (left == 0)
            return false;
        if (MsgWaitForMultipleObjects(0, nullptr, FALSE, left < kPollMs ? left : kPollMs, QS_SENDMESSAGE) ==
            WAIT_OBJECT_0)
            ServeSentMessages();
    }
}

} // namespace kestrin
