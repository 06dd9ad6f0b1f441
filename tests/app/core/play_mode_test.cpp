// The play modes' engine calls, in order, against a journal of calls.
#include "app/core/play_mode.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Each call is logged as "name port", with its arguments folded into the name, so both order and
// arguments get checked.
class JournalEngine : public kestrin::PlayModeEngine
{
  public:
    std::uint32_t Fast(std::uint32_t port) override { return Note("Fast", port); }
    std::uint32_t Slow(std::uint32_t port) override { return Note("Slow", port); }
    std::uint32_t OneByOne(std::uint32_t port) override { return Note("OneByOne", port); }
    std::uint32_t OneByOneBack(std::uint32_t port) override { return Note("OneByOneBack", port); }
    std::uint32_t PlayIFrame(std::uint32_t port, std::uint32_t on, std::uint32_t reserved) override
    {
        return Note("PlayIFrame(" + std::to_string(on) + "," + std::to_string(reserved) + ")", port);
    }
    std::uint32_t PlayBackIFrame(std::uint32_t port, std::uint32_t on, std::uint32_t reserved) override
    {
        return Note("PlayBackIFrame(" + std::to_string(on) + "," + std::to_string(reserved) + ")", port);
    }
    std::uint32_t ResetBuffer(std::uint32_t port, std::uint32_t type) override
    {
        return Note("ResetBuffer(" + std::to_string(type) + ")", port);
    }

    std::vector<std::string> calls;
    // Only port 105 refuses, one port out of the sixteen.
    std::string refused_call; // refused on port 105
  private:
    std::uint32_t Note(const std::string& call, std::uint32_t port)
    {
        calls.push_back(call + " " + std::to_string(port));
        // Every call other than the refused one on port 105 reports success with 1.
        return call == refused_call && port == 105 ? 0 : 1;
    }
};

// Each call on ports 101..116, `passes` times over.
std::vector<std::string> Passes(const std::string& call, int passes)
{
    // Each pass covers all 16 ports before the next pass starts, so Passes("Fast", 2) gives 32
    // entries.
    std::vector<std::string> calls;
    for (int pass = 0; pass < passes; ++pass)
        for (int port = 101; port <= 116; ++port)
            calls.push_back(call + " " + std::to_string(port));
    return calls;
}

// a is taken by value, so the result is a new list with b appended.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// For each port the buffer reset comes right before the backward key frame, so the two calls
// alternate across all 32 entries.
std::vector<std::string> BackKeyFrames()
{
    std::vector<std::string> calls;
    for (int port = 101; port <= 116; ++port) {
        calls.push_back("ResetBuffer(3) " + std::to_string(port));
        calls.push_back("PlayBackIFrame(1,0) " + std::to_string(port));
    }
    return calls;
}

// Mode 1023 makes no engine calls yet still returns 1.
TEST(PlayMode, CallsOfEveryMode)
{
    const std::map<int, std::vector<std::string>> modes = {
        {1018, Passes("OneByOneBack", 1)},
        {1019, Passes("OneByOne", 1)},
        {1023, {}},
        {1041, Passes("Fast", 2)},
        {1042, Passes("Fast", 4)},
        {1043, Passes("Fast", 3)},
        {1044, Passes("PlayIFrame(1,0)", 1)},
        {1045, Passes("PlayIFrame(1,0)", 1) + Passes("Fast", 1)},
        {1046, Passes("PlayIFrame(1,0)", 1) + Passes("Fast", 2)},
        {1047, BackKeyFrames()},
        {1048, BackKeyFrames() + Passes("Fast", 1)},
        {1049, BackKeyFrames() + Passes("Fast", 2)},
        {1050, Passes("Slow", 1)},
        {1051, Passes("Slow", 2)},
        {1052, Passes("Slow", 3)},
        {1053, Passes("Slow", 4)},
        {1131, Passes("Fast", 1)},
    };
    for (const auto& [mode, expected] : modes) {
        JournalEngine engine;
        EXPECT_EQ(kestrin::ApplyPlayMode(mode, engine), 1) << mode;
        EXPECT_EQ(engine.calls, expected) << mode;
    }
}

// Ids next to the handled ones return 0 and make no call.
TEST(PlayMode, OtherIdsMakeNoCall)
{
    for (int mode : {1020, 1017, 1054, 1130, 0, -1}) {
        JournalEngine engine;
        EXPECT_EQ(kestrin::ApplyPlayMode(mode, engine), 0) << mode;
        EXPECT_TRUE(engine.calls.empty()) << mode;
    }
}

// The calls go on after a refusal: 1042 still makes 4 x 16 = 64 calls, and 1045 still runs its
// Fast pass after the refused PlayIFrame, for 16 + 16 = 32 calls.
TEST(PlayMode, OneRefusedCallFailsTheModeButAllAreMade)
{
    const struct
    {
        int mode;
        const char* refused;
        std::size_t calls;
    } cases[] = {
        {1042, "Fast", 64},
        {1047, "ResetBuffer(3)", 32},
        {1047, "PlayBackIFrame(1,0)", 32},
        {1045, "PlayIFrame(1,0)", 32},
    };
    for (const auto& c : cases) {
        JournalEngine engine;
        engine.refused_call = c.refused;
        EXPECT_EQ(kestrin::ApplyPlayMode(c.mode, engine), 0) << c.mode << " " << c.refused;
        EXPECT_EQ(engine.calls.size(), c.calls) << c.mode;
    }
}

} // namespace
