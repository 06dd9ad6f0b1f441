/*
 * Keeps per-port records behind one state lock: a state value, a callback table made on first use,
 * and one window-message record per message kind. It also holds the probed capabilities, a timer
 * pool and a list of display devices. A port's message records must exist, via MakeMessageRecords,
 * before SetPortMessage can store into them. PostPortMessage copies a record under the lock and
 * posts the copy after releasing it. Destruction destroys the timer pool first, then sets every
 * port to PORT_STATE_FREE.
 */
#include "engine/core/port_manager.h"

#include "engine/core/capability_probe.h"

#include <new>

namespace engine {

namespace {
// Period passed to the timer pool at construction, in milliseconds.
constexpr std::uint32_t kTimerServicePeriodMs = 1;
}

CTQPLAY_MANAGE::CTQPLAY_MANAGE()
    : caps_(probe_capabilities()), timer_pool_(CVideoTimerPool::Create(kTimerServicePeriodMs))
{
}

CTQPLAY_MANAGE::~CTQPLAY_MANAGE()
{
    CVideoTimerPool::Destroy(timer_pool_);
    for (std::uint32_t port = 0; port < kPortCount; ++port)
        SetPortState(port, PORT_STATE_FREE);
}

int CTQPLAY_MANAGE::GetPortState(std::uint32_t port, std::uint32_t* state)
{
    // An out-of-range port answers 0 without taking the lock.
    if (!port_in_range(port))
        return 0;
    CAutoLock lock(state_lock_);
    return states_.get(port, state) ? 1 : 0;
}

int CTQPLAY_MANAGE::SetPortState(std::uint32_t port, std::uint32_t state)
{
    if (!port_in_range(port))
        return 0;
    CAutoLock lock(state_lock_);
    return states_.set(port, state) ? 1 : 0;
}

bool CTQPLAY_MANAGE::ReserveFreePort(CriticalSection& free_port_lock, std::uint32_t* port)
{
    // free_port_lock is always taken before state_lock_, so two callers handing out ports cannot
    // reserve the same free port; keep this order wherever both locks are held.
    CAutoLock hand_out(free_port_lock);
    CAutoLock lock(state_lock_);
    return states_.reserve_free_port(port);
}

CPortCallbacks& CTQPLAY_MANAGE::MakeCallbacks(std::uint32_t port)
{
    // Two setters racing on a fresh port must not make two tables.
    CAutoLock lock(state_lock_);
    if (!callbacks_[port])
        callbacks_[port] = std::make_unique<CPortCallbacks>(port);
    return *callbacks_[port];
}

bool CTQPLAY_MANAGE::MakeMessageRecords(std::uint32_t port)
{
    if (!port_in_range(port))
        return false;
    CAutoLock lock(state_lock_);
    bool all = true;
    for (auto& record : messages_[port]) {
        if (!record)
            record.reset(new (std::nothrow) PortMessage{});
        // all stays true only if every slot is filled after the pass; a failed nothrow allocation
        // leaves its slot null and makes the result false, while records already made stay in
        // place.
        all = all && record;
    }
    return all;
}

void CTQPLAY_MANAGE::ReleaseMessageRecords(std::uint32_t port)
{
    if (!port_in_range(port))
        return;
    CAutoLock lock(state_lock_);
    for (auto& record : messages_[port])
        record.reset();
}

int CTQPLAY_MANAGE::SetPortMessage(std::uint32_t port, std::uint32_t kind, HWND window, std::uint32_t message)
{
    if (!port_in_range(port) || kind >= PORT_MSG_KIND_COUNT)
        return 0;
    CAutoLock lock(state_lock_);
    PortMessage* record = messages_[port][kind].get();
    // A kind whose record was never made, or was released, refuses the message with 0.
    if (!record)
        return 0;
    set_port_message(*record, window, message);
    return 1;
}

bool CTQPLAY_MANAGE::PostPortMessage(std::uint32_t port, std::uint32_t kind, WPARAM wparam, LPARAM lparam)
{
    if (!port_in_range(port) || kind >= PORT_MSG_KIND_COUNT)
        return false;
    // With no record for the kind, the value-initialised copy is what gets posted.
    PortMessage copy{};
    {
        CAutoLock lock(state_lock_);
        if (const PortMessage* record = messages_[port][kind].get())
            copy = *record;
    }
    // The lock is already released here, so state_lock_ is not held while posting.
    return post_port_message(copy, wparam, lparam);
}

void CTQPLAY_MANAGE::AddDisplayDevice(const char* driver_name, const char* description)
{
    // A null name or description is stored as an empty string.
    devices_.push_back(DisplayDeviceRecord{driver_name ? driver_name : "", description ? description : ""});
}

} // namespace engine
