#include "engine/base/wake_word.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>

namespace engine {
namespace {

// Hang guards only: every sleep below is unbounded, so a lost wake shows as
// a thread that never ends.
constexpr DWORD kGuardMs = 20000;

class WakeWordTest : public testing::TestWithParam<WakeWord::Form>
{
};

struct Sleeper
{
    WakeWord* word;
    std::uint32_t seen;
};

DWORD WINAPI sleep_unbounded(LPVOID param)
{
    auto* sleeper = static_cast<Sleeper*>(param);
    sleeper->word->SleepWhile(sleeper->seen, INFINITE);
    return 0;
}

bool ends_within_guard(HANDLE thread)
{
    const bool ended = WaitForSingleObject(thread, kGuardMs) == WAIT_OBJECT_0;
    CloseHandle(thread);
    return ended;
}

TEST_P(WakeWordTest, FormIsTheOneAsked)
{
    WakeWord word(GetParam());
    // Wine, like Windows 8 and later, can wait on an address; the test build
    // of the older systems' form hides the address waits.
    EXPECT_EQ(word.UsesEvent(), GetParam() == WakeWord::Form::kEvent || !WakeWord::SystemHasAddressWaits());
}

// This program is built twice: the frame queue and timer tests beside this
// one then run once with the address waits and once with the event.
TEST(WakeWordBuild, TheBuildsFormIsTheOneItRuns)
{
#ifdef KESTRIN_WAKE_WORD_EVENT_FORM
    EXPECT_FALSE(WakeWord::SystemHasAddressWaits());
    EXPECT_TRUE(WakeWord().UsesEvent());
#else
    EXPECT_TRUE(WakeWord::SystemHasAddressWaits());
    EXPECT_FALSE(WakeWord().UsesEvent());
#endif
}

TEST_P(WakeWordTest, SleepOnAValueAlreadyMovedReturnsAtOnce)
{
    WakeWord word(GetParam());
    const std::uint32_t seen = word.Value();
    word.Wake();
    EXPECT_NE(word.Value(), seen);
    Sleeper sleeper{&word, seen};
    EXPECT_TRUE(ends_within_guard(CreateThread(nullptr, 0, sleep_unbounded, &sleeper, 0, nullptr)));
}

TEST_P(WakeWordTest, WakeEndsAnUnboundedSleep)
{
    WakeWord word(GetParam());
    Sleeper sleeper{&word, word.Value()};
    const HANDLE thread = CreateThread(nullptr, 0, sleep_unbounded, &sleeper, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    // Gives the sleeper time to be asleep, so that the wake, not the value
    // check, ends it.
    EXPECT_EQ(WaitForSingleObject(thread, 100), static_cast<DWORD>(WAIT_TIMEOUT));
    word.Wake();
    EXPECT_TRUE(ends_within_guard(thread));
}

TEST_P(WakeWordTest, BoundEndsASleepNobodyWakes)
{
    WakeWord word(GetParam());
    const std::uint32_t seen = word.Value();
    word.SleepWhile(seen, 20);
    EXPECT_EQ(word.Value(), seen);
}

// Two threads hand a turn back and forth, each sleeping unbounded until its
// turn: a single lost wake stops both.
struct Rally
{
    WakeWord* to_other;
    WakeWord* to_self;
    std::atomic<int>* turn;
    int parity;
};

constexpr int kStrokes = 2000;

DWORD WINAPI play_rally(LPVOID param)
{
    auto* side = static_cast<Rally*>(param);
    for (int stroke = side->parity; stroke < kStrokes; stroke += 2) {
        for (;;) {
            const std::uint32_t seen = side->to_self->Value();
            if (side->turn->load() == stroke)
                break;
            side->to_self->SleepWhile(seen, INFINITE);
        }
        side->turn->store(stroke + 1);
        side->to_other->Wake();
    }
    return 0;
}

TEST_P(WakeWordTest, RallyOfWakesLosesNone)
{
    WakeWord to_a(GetParam());
    WakeWord to_b(GetParam());
    std::atomic<int> turn{0};
    Rally a{&to_b, &to_a, &turn, 0};
    Rally b{&to_a, &to_b, &turn, 1};
    const HANDLE thread_b = CreateThread(nullptr, 0, play_rally, &b, 0, nullptr);
    const HANDLE thread_a = CreateThread(nullptr, 0, play_rally, &a, 0, nullptr);
    EXPECT_TRUE(ends_within_guard(thread_a));
    EXPECT_TRUE(ends_within_guard(thread_b));
    EXPECT_EQ(turn.load(), kStrokes);
}

INSTANTIATE_TEST_SUITE_P(Forms, WakeWordTest, testing::Values(WakeWord::Form::kBest, WakeWord::Form::kEvent),
                         [](const testing::TestParamInfo<WakeWord::Form>& info) {
                             return info.param == WakeWord::Form::kEvent ? "Event" : "AddressWait";
                         });

} // namespace
} // namespace engine
