// Heap blocks on posted messages are freed exactly once: by the receiver,
// or by the sender when the post fails. The registered messages have the
// ids that every part of the process gets for their names.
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
        const std::unique_ptr<Block> block = kestrin::AdoptPostedBlock<Block>(msg.lParam);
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

TEST(RegisteredMessages, IdsComeFromTheNames)
{
    EXPECT_EQ(kestrin::WM_GPSDATACALLBACK, RegisterWindowMessageW(L"GPSDATACALLBACK"));
    EXPECT_EQ(kestrin::WM_RETURNDATACALLBACK, RegisterWindowMessageW(L"RETURNDATACALLBACK"));
    EXPECT_GE(kestrin::WM_GPSDATACALLBACK, 0xC000u);
    EXPECT_NE(kestrin::WM_GPSDATACALLBACK, kestrin::WM_RETURNDATACALLBACK);
}

} // namespace
