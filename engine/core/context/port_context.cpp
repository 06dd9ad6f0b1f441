/*
 * Implements the per-port state that several threads touch: the callback table made once and the
 * message records made, released, set and posted, all under the shared state lock, plus the
 * fluency level.
 */
#include "engine/core/context/port_context.h"

#include <new>

namespace engine {

PortContext::PortContext(std::uint32_t port, CriticalSection& state_lock, const std::uint32_t& draw_hook_flag)
    : port_(port), state_lock_(state_lock), draw_hook_flag_(draw_hook_flag)
{
}

CPortCallbacks& PortContext::MakeCallbacks()
{
    // Two setters racing on a fresh port must not make two tables.
    CAutoLock lock(state_lock_);
    if (!callbacks_)
        callbacks_ = std::make_unique<CPortCallbacks>(port_);
    return *callbacks_;
}

bool PortContext::MakeMessageRecords()
{
    CAutoLock lock(state_lock_);
    bool all = true;
    for (auto& record : messages_) {
        if (!record)
            record.reset(new (std::nothrow) PortMessage{});
        all = all && record;
    }
    return all;
}

void PortContext::ReleaseMessageRecords()
{
    CAutoLock lock(state_lock_);
    for (auto& record : messages_)
        record.reset();
}

int PortContext::SetPortMessage(std::uint32_t kind, HWND window, std::uint32_t message)
{
    if (kind >= PORT_MSG_KIND_COUNT)
        return 0;
    CAutoLock lock(state_lock_);
    PortMessage* record = messages_[kind].get();
    if (!record)
        return 0;
    set_port_message(*record, window, message);
    return 1;
}

bool PortContext::PostPortMessage(std::uint32_t kind, WPARAM wparam, LPARAM lparam)
{
    if (kind >= PORT_MSG_KIND_COUNT)
        return false;
    // Copied under the lock and posted after it, so PostMessageA never runs with the lock held; a
    // missing record stays zeroed, so disabled.
    PortMessage copy{};
    {
        CAutoLock lock(state_lock_);
        if (const PortMessage* record = messages_[kind].get())
            copy = *record;
    }
    return post_port_message(copy, wparam, lparam);
}

bool PortContext::AdjustFluency(std::int32_t level)
{
    if (level < 1 || level > 7)
        return false;
    // Level 1 stores 7 and level 7 stores 1.
    fluency_ = static_cast<std::uint32_t>(8 - level);
    return true;
}

} // namespace engine
