// Heap blocks on posted messages are freed exactly once: by the receiver,
// by the sender when the post fails, or with the window they were still
// queued for; a receiver takes only what the program posted to it. The
// registered messages have the ids that every part of the process gets for
// their names.
#include "app/core/posted_block.h"
#include "app/core/registered_messages.h"
#include "platform/ui/window_class.h"

#include <gtest/gtest.h>

namespace {

int g_freed = 0;

struct Block
{
    explicit Block(int v) : value(v) {}
    ~Block() { ++g_freed; }
    int value;
};

constexpr UINT kBlockMessage = 0x475;

HWND MakeReceiver()
{
    return CreateWindowExW(0, ui::RegisterPlainClass(0), L"receiver", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

TEST(PostedBlock, TheReceiverFreesWhatArrives)
{
    g_freed = 0;
    HWND receiver = MakeReceiver();
    ASSERT_TRUE(kestrin::PostHeapBlock(receiver, kBlockMessage, 0, std::make_unique<Block>(42)));
    EXPECT_EQ(g_freed, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, receiver, kBlockMessage, kBlockMessage, PM_REMOVE));
    {
        const std::unique_ptr<Block> block =
            kestrin::AdoptPostedBlock<Block>(msg.hwnd, msg.message, msg.lParam);
        EXPECT_EQ(block->value, 42);
    }
    EXPECT_EQ(g_freed, 1);
    DestroyWindow(receiver);
}

TEST(PostedBlock, TheSenderFreesWhatCouldNotBePosted)
{
    g_freed = 0;
    HWND gone = MakeReceiver();
    DestroyWindow(gone);
    EXPECT_FALSE(kestrin::PostHeapBlock(gone, kBlockMessage, 0, std::make_unique<Block>(1)));
    EXPECT_EQ(g_freed, 1);
}

// Any process may post the message with any value, or replay one that
// came: only the program's own block, to its own window with its own
// message, is taken, and only once.
TEST(PostedBlock, OnlyAPostedBlockIsTakenAndOnlyOnceByItsWindowAndMessage)
{
    g_freed = 0;
    HWND receiver = MakeReceiver(), other = MakeReceiver();
    ASSERT_TRUE(kestrin::PostHeapBlock(receiver, kBlockMessage, 0, std::make_unique<Block>(7)));
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, receiver, kBlockMessage, kBlockMessage, PM_REMOVE));
    Block foreign(8);
    EXPECT_FALSE(
        kestrin::AdoptPostedBlock<Block>(receiver, kBlockMessage, reinterpret_cast<LPARAM>(&foreign)));
    EXPECT_FALSE(kestrin::AdoptPostedBlock<Block>(receiver, kBlockMessage, 0x10));
    EXPECT_FALSE(kestrin::AdoptPostedBlock<Block>(other, kBlockMessage, msg.lParam));
    EXPECT_FALSE(kestrin::AdoptPostedBlock<Block>(receiver, kBlockMessage + 1, msg.lParam));
    EXPECT_EQ(g_freed, 0);
    EXPECT_EQ(kestrin::AdoptPostedBlock<Block>(receiver, kBlockMessage, msg.lParam)->value, 7);
    EXPECT_EQ(g_freed, 1);
    EXPECT_FALSE(kestrin::AdoptPostedBlock<Block>(receiver, kBlockMessage, msg.lParam)) << "a replay";
    DestroyWindow(other);
    DestroyWindow(receiver);
}

TEST(PostedBlock, BlocksStillQueuedGoWithTheirWindowOnly)
{
    g_freed = 0;
    HWND receiver = MakeReceiver(), other = MakeReceiver();
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(kestrin::PostHeapBlock(receiver, kBlockMessage, 0, std::make_unique<Block>(i)));
    ASSERT_TRUE(kestrin::PostHeapBlock(other, kBlockMessage, 0, std::make_unique<Block>(9)));
    kestrin::FreeQueuedBlocks(receiver);
    EXPECT_EQ(g_freed, 2);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, receiver, kBlockMessage, kBlockMessage, PM_REMOVE));
    EXPECT_FALSE(kestrin::AdoptPostedBlock<Block>(msg.hwnd, msg.message, msg.lParam)) << "freed already";
    ASSERT_TRUE(PeekMessageW(&msg, other, kBlockMessage, kBlockMessage, PM_REMOVE));
    EXPECT_EQ(kestrin::AdoptPostedBlock<Block>(msg.hwnd, msg.message, msg.lParam)->value, 9);
    EXPECT_EQ(g_freed, 3);
    DestroyWindow(other);
    DestroyWindow(receiver);
}

TEST(RegisteredMessages, IdsComeFromTheNames)
{
    EXPECT_EQ(kestrin::WM_GPSDATACALLBACK, RegisterWindowMessageW(L"GPSDATACALLBACK"));
    EXPECT_EQ(kestrin::WM_RETURNDATACALLBACK, RegisterWindowMessageW(L"RETURNDATACALLBACK"));
    EXPECT_GE(kestrin::WM_GPSDATACALLBACK, 0xC000u);
    EXPECT_NE(kestrin::WM_GPSDATACALLBACK, kestrin::WM_RETURNDATACALLBACK);
}

} // namespace
