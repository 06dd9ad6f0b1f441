// The play-mode command through the engine's exports, against the journal
// engine linked in place of Morvant.dll.
#include "app/core/play_mode_command.h"
#include "engine_journal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kestrin::CPlayModeCommand;

// The first call, with no buffer, only returns the length; one more byte holds the terminating
// zero. The second call copies the journal and empties it.
std::string TakeJournal()
{
    std::vector<char> buffer(FAKE_TakeJournal(nullptr, 0) + 1);
    FAKE_TakeJournal(buffer.data(), static_cast<std::uint32_t>(buffer.size()));
    return buffer.data();
}

// The journal expected from passes rounds of one call on each port 101 to 116 in order, with more
// written after the port. For example, Passes("PLAY_Fast", "", 1) gives "PLAY_Fast(101)\n" through
// "PLAY_Fast(116)\n".
std::string Passes(const char* call, const char* more, int passes)
{
    std::string journal;
    for (int pass = 0; pass < passes; ++pass)
        for (int port = 101; port <= 116; ++port)
            journal += std::string(call) + "(" + std::to_string(port) + more + ")\n";
    return journal;
}

class PlayModeCommand : public ::testing::Test
{
  protected:
    // Drops journal lines left by earlier tests. TearDown puts back the PLAY_Fast result that
    // PortsThatRefuseFailTheMode sets to 0, since scripted results outlive a test.
    void SetUp() override { TakeJournal(); }
    void TearDown() override { FAKE_SetResult("PLAY_Fast", 1); }
};

TEST_F(PlayModeCommand, OneInstance)
{
    CPlayModeCommand* first = CPlayModeCommand::GetInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CPlayModeCommand::GetInstance(), first);
}

TEST_F(PlayModeCommand, FourTimesFasterIsFourPassesOfFast)
{
    EXPECT_EQ(CPlayModeCommand::GetInstance()->Apply(1042), 1);
    EXPECT_EQ(TakeJournal(), Passes("PLAY_Fast", "", 4));
}

TEST_F(PlayModeCommand, BackwardKeyFramesDropTheQueuedFramesFirst)
{
    EXPECT_EQ(CPlayModeCommand::GetInstance()->Apply(1047), 1);
    std::string expected;
    for (int port = 101; port <= 116; ++port)
        expected += "PLAY_ResetBuffer(" + std::to_string(port) + ",3)\nPLAY_PlayBackIFrame(" + std::to_string(port) +
                    ",1,0)\n";
    EXPECT_EQ(TakeJournal(), expected);
}

TEST_F(PlayModeCommand, NormalSpeedAndUnknownModesCallNothing)
{
    EXPECT_EQ(CPlayModeCommand::GetInstance()->Apply(1023), 1);
    // A mode the command does not know returns 0 and, like normal speed, calls nothing.
    EXPECT_EQ(CPlayModeCommand::GetInstance()->Apply(1020), 0);
    EXPECT_EQ(TakeJournal(), "");
}

TEST_F(PlayModeCommand, PortsThatRefuseFailTheMode)
{
    FAKE_SetResult("PLAY_Fast", 0); // as the engine answers for ports not open
    EXPECT_EQ(CPlayModeCommand::GetInstance()->Apply(1042), 0);
    // All four passes are still made on every port even though each call is refused.
    EXPECT_EQ(TakeJournal(), Passes("PLAY_Fast", "", 4));
}

} // namespace
