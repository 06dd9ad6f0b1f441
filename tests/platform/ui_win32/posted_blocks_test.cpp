// The register of posted heap blocks takes a message's blocks as one set:
// a receiver takes them whole, with the window and message they went to,
// once; a set still queued when its window goes is freed then, each block
// once.
#include "platform/ui/posted_blocks.h"
#include "platform/ui/window_class.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT kTwoBlocks = WM_APP + 7;
int g_freed = 0;

void CountFree(void* block)
{
    ++g_freed;
    delete static_cast<int*>(block);
}

HWND MakeReceiver()
{
    return CreateWindowExW(0, ui::RegisterPlainClass(0), L"receiver", WS_POPUP, 0, 0, 10, 10, nullptr,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
}

TEST(PostedBlocks, TwoBlocksAreTakenOnlyTogetherWithTheirWindowAndMessage)
{
    g_freed = 0;
    HWND receiver = MakeReceiver();
    auto* first = new int(1);
    auto* second = new int(2);
    ASSERT_TRUE(ui::PostBlocks(receiver, kTwoBlocks, reinterpret_cast<WPARAM>(first),
                               reinterpret_cast<LPARAM>(second),
                               {{first, &CountFree}, {second, &CountFree}}));
    struct Take
    {
        const char* name;
        HWND window;
        UINT message;
        const void* block;
        const void* next; // null: one block only
        bool taken;
    };
    const Take takes[] = {
        {"one of the two", receiver, kTwoBlocks, first, nullptr, false},
        {"the second alone", receiver, kTwoBlocks, second, nullptr, false},
        {"in the other order", receiver, kTwoBlocks, second, first, false},
        {"another message", receiver, kTwoBlocks + 1, first, second, false},
        {"another window", nullptr, kTwoBlocks, first, second, false},
        {"the set", receiver, kTwoBlocks, first, second, true},
        {"the set again", receiver, kTwoBlocks, first, second, false},
    };
    for (const Take& take : takes) {
        SCOPED_TRACE(take.name);
        const bool taken = take.next ? ui::TakeBlocks(take.window, take.message, {take.block, take.next})
                                     : ui::TakeBlocks(take.window, take.message, {take.block});
        EXPECT_EQ(taken, take.taken);
    }
    // Taken: the receiver's now, and its window's end frees nothing.
    DestroyWindow(receiver);
    ui::FreeQueuedBlocks(receiver);
    EXPECT_EQ(g_freed, 0);
    CountFree(first);
    CountFree(second);
}

TEST(PostedBlocks, ASetStillQueuedGoesWithItsWindowAndAFailedPostKeepsNothing)
{
    g_freed = 0;
    HWND receiver = MakeReceiver();
    auto* first = new int(1);
    auto* second = new int(2);
    ASSERT_TRUE(ui::PostBlocks(receiver, kTwoBlocks, 0, 0, {{first, &CountFree}, {second, &CountFree}}));
    ui::FreeQueuedBlocks(receiver);
    EXPECT_EQ(g_freed, 2);
    EXPECT_FALSE(ui::TakeBlocks(receiver, kTwoBlocks, {first, second}));
    DestroyWindow(receiver);

    g_freed = 0;
    auto* kept = new int(3);
    EXPECT_FALSE(ui::PostBlocks(receiver, kTwoBlocks, 0, 0, {{kept, &CountFree}}));
    ui::FreeQueuedBlocks(receiver);
    EXPECT_EQ(g_freed, 0);
    CountFree(kept);
}

} // namespace
