/*
 * Maps each play-bar mode id to at most two steps, each one engine call repeated for a number of
 * passes over every port from 101 to 116. The mode is run through a PlayModeEngine, so the same
 * table can drive the engine's exports or any other implementation of that interface.
 */
#include "app/core/play_mode.h"

namespace kestrin {

namespace {

enum class Call
{
    fast,
    slow,
    one_by_one,
    one_by_one_back,
    key_frames,
    key_frames_back, // the decoded frames are dropped first
};

struct Step
{
    Call call;
    int passes; // over all 16 ports, one after the other
};

struct Mode
{
    int id;
    // Only the first step_count entries are run. Modes with fewer steps leave the rest
    // value-initialised.
    Step steps[2];
    int step_count;
};

// Mode 1046, for example, makes 16 PlayIFrame calls, then two passes of Fast over 16 ports, for 48
// calls in all.
constexpr Mode kModes[] = {
    {1018, {{Call::one_by_one_back, 1}}, 1},
    {1019, {{Call::one_by_one, 1}}, 1},
    {1023, {}, 0},
    {1041, {{Call::fast, 2}}, 1},
    {1042, {{Call::fast, 4}}, 1},
    {1043, {{Call::fast, 3}}, 1},
    {1044, {{Call::key_frames, 1}}, 1},
    {1045, {{Call::key_frames, 1}, {Call::fast, 1}}, 2},
    {1046, {{Call::key_frames, 1}, {Call::fast, 2}}, 2},
    {1047, {{Call::key_frames_back, 1}}, 1},
    {1048, {{Call::key_frames_back, 1}, {Call::fast, 1}}, 2},
    {1049, {{Call::key_frames_back, 1}, {Call::fast, 2}}, 2},
    {1050, {{Call::slow, 1}}, 1},
    {1051, {{Call::slow, 2}}, 1},
    {1052, {{Call::slow, 3}}, 1},
    {1053, {{Call::slow, 4}}, 1},
    {1131, {{Call::fast, 1}}, 1},
};

bool CallOn(PlayModeEngine& engine, Call call, std::uint32_t port)
{
    switch (call) {
    case Call::fast:
        return engine.Fast(port) != 0;
    case Call::slow:
        return engine.Slow(port) != 0;
    case Call::one_by_one:
        return engine.OneByOne(port) != 0;
    case Call::one_by_one_back:
        return engine.OneByOneBack(port) != 0;
    case Call::key_frames:
        return engine.PlayIFrame(port, 1, 0) != 0;
    case Call::key_frames_back: {
        // The reset's result is kept and PlayBackIFrame is still tried. Either failing fails the
        // call for that port.
        const bool reset = engine.ResetBuffer(port, 3) != 0;
        return (engine.PlayBackIFrame(port, 1, 0) != 0) && reset;
    }
    }
    // Reached only for a value outside the enum.
    return false;
}

} // namespace

bool IsBackwardPlayMode(int mode)
{
    return mode >= 1047 && mode <= 1049;
}

bool IsFrameStepMode(int mode)
{
    return mode == 1018 || mode == 1019;
}

int StartingPlayMode(int shown)
{
    return IsBackwardPlayMode(shown) || IsFrameStepMode(shown) ? kNormalPlayMode : shown;
}

int ApplyPlayMode(int mode, PlayModeEngine& engine)
{
    for (const Mode& m : kModes) {
        if (m.id != mode)
            continue;
        bool all = true;
        for (int s = 0; s < m.step_count; ++s)
            for (int pass = 0; pass < m.steps[s].passes; ++pass)
                for (std::uint32_t port = kFirstChannelPort; port <= kLastChannelPort; ++port)
                    all = CallOn(engine, m.steps[s].call, port) && all;
        return all ? 1 : 0;
    }
    // An id missing from kModes makes no engine call.
    return 0;
}

} // namespace kestrin
