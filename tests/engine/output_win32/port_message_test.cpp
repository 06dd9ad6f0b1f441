/*
 * Checks the port manager's message records. MakeMessageRecords creates the records for a port,
 * and SetPortMessage binds one message kind to a window and a message id. PostPortMessage posts
 * that message, carrying the given wParam and lParam, only when the kind's record has a window.
 * The fixture makes a message-only window on the test thread, so posted messages can be taken from
 * this thread's queue. It makes the records for port 120 in SetUp and releases them in TearDown.
 */
#include "engine/core/port/library_objects.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr std::uint32_t kPort = 120;
constexpr UINT kMessage = WM_APP + 7;

// A message-only window on the test thread: posted messages land in this
// thread's queue, where PeekMessage finds them.
class PortMessageTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // HWND_MESSAGE makes a message-only window, and the predefined STATIC class needs no
        // registration.
        window_ = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        // Records must exist before SetPortMessage or PostPortMessage can act on the port.
        ASSERT_TRUE(port_manager().MakeMessageRecords(kPort));
    }
    void TearDown() override
    {
        port_manager().ReleaseMessageRecords(kPort);
        DestroyWindow(window_);
    }

    // The one message waiting for the window, or false when there is none.
    bool TakeMessage(MSG* msg) { return PeekMessageA(msg, window_, kMessage, kMessage, PM_REMOVE) != FALSE; }

    HWND window_ = nullptr;
};

TEST_F(PortMessageTest, FreshRecordsAreDisabled)
{
    MSG msg;
    // Every kind from 0 to PORT_MSG_KIND_COUNT - 1 starts disabled.
    for (std::uint32_t kind = 0; kind < PORT_MSG_KIND_COUNT; ++kind)
        EXPECT_FALSE(port_manager().PostPortMessage(kPort, kind, 1, 2));
    EXPECT_FALSE(TakeMessage(&msg));
}

TEST_F(PortMessageTest, EnabledRecordPostsItsMessageWithTheArguments)
{
    // SetPortMessage answers 1 on success and 0 on refusal, not a bool.
    ASSERT_EQ(port_manager().SetPortMessage(kPort, PORT_MSG_FRAME_CHECK, window_, kMessage), 1);
    EXPECT_TRUE(port_manager().PostPortMessage(kPort, PORT_MSG_FRAME_CHECK, 321, kPort));

    MSG msg;
    ASSERT_TRUE(TakeMessage(&msg));
    EXPECT_EQ(msg.wParam, 321u);
    // The second post argument arrives as lParam and the first as wParam.
    EXPECT_EQ(msg.lParam, static_cast<LPARAM>(kPort));
    // The post queued exactly one message.
    EXPECT_FALSE(TakeMessage(&msg));
    // Each kind has its own record.
    EXPECT_FALSE(port_manager().PostPortMessage(kPort, PORT_MSG_FILE_END, 0, kPort));
}

TEST_F(PortMessageTest, NullWindowDisablesTheRecord)
{
    ASSERT_EQ(port_manager().SetPortMessage(kPort, PORT_MSG_FILE_END, window_, kMessage), 1);
    // A null window is still accepted with 1, but it turns the record off.
    ASSERT_EQ(port_manager().SetPortMessage(kPort, PORT_MSG_FILE_END, nullptr, kMessage), 1);
    EXPECT_FALSE(port_manager().PostPortMessage(kPort, PORT_MSG_FILE_END, 0, kPort));
    MSG msg;
    EXPECT_FALSE(TakeMessage(&msg));
}

TEST_F(PortMessageTest, RefusedWithoutRecordsOrOutOfRange)
{
    // Port 121 has no records, PLAY_MAX_PORT + 1 is beyond the port range, and PORT_MSG_KIND_COUNT
    // is one past the last kind.
    EXPECT_EQ(port_manager().SetPortMessage(kPort + 1, PORT_MSG_FILE_END, window_, kMessage), 0);
    EXPECT_EQ(port_manager().SetPortMessage(PLAY_MAX_PORT + 1, PORT_MSG_FILE_END, window_, kMessage), 0);
    EXPECT_EQ(port_manager().SetPortMessage(kPort, PORT_MSG_KIND_COUNT, window_, kMessage), 0);
    EXPECT_FALSE(port_manager().MakeMessageRecords(PLAY_MAX_PORT + 1));
    EXPECT_FALSE(port_manager().PostPortMessage(PLAY_MAX_PORT + 1, PORT_MSG_FILE_END, 0, 0));
}

TEST_F(PortMessageTest, SettingsSurviveMakingTheRecordsAgain)
{
    ASSERT_EQ(port_manager().SetPortMessage(kPort, PORT_MSG_ENC_CHANGE, window_, kMessage), 1);
    // Making the records again for a port that has them succeeds and keeps the earlier binding.
    ASSERT_TRUE(port_manager().MakeMessageRecords(kPort));
    EXPECT_TRUE(port_manager().PostPortMessage(kPort, PORT_MSG_ENC_CHANGE, 0, 0));
    MSG msg;
    EXPECT_TRUE(TakeMessage(&msg));
}

} // namespace
} // namespace engine
