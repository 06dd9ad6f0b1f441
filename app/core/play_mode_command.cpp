/*
 * Binds the play-mode table to the engine library. A field-less adapter forwards each
 * PlayModeEngine call to the PLAY_ export of the same name. The process-wide instance's Apply
 * builds one adapter on the stack for each call and runs the mode through ApplyPlayMode.
 */
#include "app/core/play_mode_command.h"

#include "app/core/play_mode.h"
#include "app/core/static_objects.h"
#include "engine/core/api/play_api.h"

#include <atomic>

namespace kestrin {

namespace {

class EngineExports : public PlayModeEngine
{
  public:
    std::uint32_t Fast(std::uint32_t port) override { return PLAY_Fast(port); }
    std::uint32_t Slow(std::uint32_t port) override { return PLAY_Slow(port); }
    std::uint32_t OneByOne(std::uint32_t port) override { return PLAY_OneByOne(port); }
    std::uint32_t OneByOneBack(std::uint32_t port) override { return PLAY_OneByOneBack(port); }
    std::uint32_t PlayIFrame(std::uint32_t port, std::uint32_t on, std::uint32_t reserved) override
    {
        return PLAY_PlayIFrame(port, on, reserved);
    }
    std::uint32_t PlayBackIFrame(std::uint32_t port, std::uint32_t on, std::uint32_t reserved) override
    {
        return PLAY_PlayBackIFrame(port, on, reserved);
    }
    std::uint32_t ResetBuffer(std::uint32_t port, std::uint32_t type) override
    {
        return PLAY_ResetBuffer(port, type);
    }
};

std::atomic<CPlayModeCommand*> g_instance{nullptr};

} // namespace

CPlayModeCommand* CPlayModeCommand::GetInstance()
{
    // The first load skips the lock once the instance exists. The second load, under
    // g_playModeLock, lets exactly one of two threads racing on first use create it; the other
    // returns the one that was stored.
    CPlayModeCommand* instance = g_instance.load();
    if (!instance) {
        ui::CriticalSectionLock hold(g_playModeLock);
        instance = g_instance.load();
        if (!instance) {
            instance = new CPlayModeCommand;
            g_instance.store(instance);
        }
    }
    return instance;
}

int CPlayModeCommand::Apply(int mode)
{
    EngineExports engine;
    return ApplyPlayMode(mode, engine);
}

} // namespace kestrin
