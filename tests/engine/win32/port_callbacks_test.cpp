/*
 * Tests of CPortCallbacks, the callback table of one port, and of the library's exported setters
 * that create such tables. Each case registers functions through the Set methods and then drives
 * the matching Fire or Take method. The callbacks record their arguments as strings in a shared
 * Calls log, so a test can compare which function ran, in what order and with what values. The
 * port given to the constructor is the port each callback receives.
 */
#include "engine/core/context/port_callbacks.h"
#include "tests/engine/win32/morvant_library.h"

#include <atomic>
#include <thread>
#include <vector>

namespace engine {
namespace {

// Holds one string per callback that ran, in call order, and is passed to the callbacks as their
// user value.
struct Calls
{
    std::vector<std::string> log;
};

void PLAY_CALLBACK on_file_ref(std::uint32_t port, void* user)
{
    static_cast<Calls*>(user)->log.push_back("plain " + std::to_string(port));
}

void PLAY_CALLBACK on_file_ref_ex(std::uint32_t port, void* user, std::uint32_t ready)
{
    static_cast<Calls*>(user)->log.push_back("ex " + std::to_string(port) + " " + std::to_string(ready));
}

void PLAY_CALLBACK on_source_buffer(std::uint32_t port, std::uint32_t remaining, void* user, std::uint32_t zero)
{
    static_cast<Calls*>(user)->log.push_back("low " + std::to_string(remaining) + " " + std::to_string(zero));
}

// Faults on purpose, so that FireDraw has a fault it must contain.
void PLAY_CALLBACK on_draw_faulting(std::uint32_t, HDC, void*)
{
    *static_cast<volatile int*>(nullptr) = 1;
}

// Has an empty body because only a non-null function is needed to set the decode flag.
void PLAY_CALLBACK on_decode(std::uint32_t, const std::uint8_t*, std::uint32_t, const PLAY_FRAME_INFO*,
                             std::uint32_t, void*)
{
}

TEST(PortCallbacks, FileRefExTakesPrecedence)
{
    Calls calls;
    CPortCallbacks cb(101);
    cb.SetFileRef(on_file_ref, &calls);
    cb.SetFileRefEx(on_file_ref_ex, &calls);
    // With both functions set, only the Ex one runs; it receives port 101 and ready 1, and the
    // fire reports 1.
    EXPECT_EQ(cb.FireFileRef(1), 1);
    EXPECT_EQ(calls.log, std::vector<std::string>{"ex 101 1"});
}

// The plain function knows of no failure: it is told of a built index only
// (a build that failed or a close stopped reports 0), the Ex function of both.
TEST(PortCallbacks, ThePlainFileRefTellsOnlyOfABuiltIndex)
{
    const struct
    {
        bool ex;
        std::uint32_t ready;
        int fired;
        std::vector<std::string> log;
    } cases[] = {
        {false, 1, 1, {"plain 107"}},
        {false, 0, 0, {}},
        {true, 1, 1, {"ex 107 1"}},
        {true, 0, 1, {"ex 107 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ex ? "ex " : "plain ") + std::to_string(c.ready));
        Calls calls;
        CPortCallbacks cb(107);
        // Only one of the two setters is called, so the plain function's handling of ready 0 is
        // seen without an Ex function in the way.
        if (c.ex)
            cb.SetFileRefEx(on_file_ref_ex, &calls);
        else
            cb.SetFileRef(on_file_ref, &calls);
        EXPECT_EQ(cb.FireFileRef(c.ready), c.fired);
        EXPECT_EQ(calls.log, c.log);
    }
}

TEST(PortCallbacks, NullPlainFileRefKeepsTheFlagButCallsNothing)
{
    Calls calls;
    CPortCallbacks cb(102);
    EXPECT_FALSE(cb.IsEnabled(CB_FILE_REF));
    cb.SetFileRef(on_file_ref, &calls);
    // A null function leaves the flag enabled, so a check of the flag alone would not show that
    // nothing can be called.
    cb.SetFileRef(nullptr, &calls);
    EXPECT_TRUE(cb.IsEnabled(CB_FILE_REF));
    EXPECT_EQ(cb.FireFileRef(1), 0);
    EXPECT_TRUE(calls.log.empty());
}

TEST(PortCallbacks, SourceBufferFiresOnceUntilReArmed)
{
    Calls calls;
    CPortCallbacks cb(103);
    cb.SetSourceBuffer(1000, on_source_buffer, &calls);
    // ResetSourceBufFlag returns 1 only when a low report has fired since the last time the flag
    // was armed.
    EXPECT_EQ(cb.ResetSourceBufFlag(), 0); // armed from the start, never fired
    EXPECT_EQ(cb.FireSourceBufferIfLow(5000), 0);
    // With a threshold of 1000, 5000 is not low but 900 is; 800 is then skipped because the flag
    // is spent, and after re-arming 1000 fires, so a value equal to the threshold counts as low.
    EXPECT_EQ(cb.FireSourceBufferIfLow(900), 1);
    EXPECT_EQ(cb.FireSourceBufferIfLow(800), 0);
    EXPECT_EQ(cb.ResetSourceBufFlag(), 1);
    EXPECT_EQ(cb.FireSourceBufferIfLow(1000), 1);
    EXPECT_EQ(calls.log, (std::vector<std::string>{"low 900 0", "low 1000 0"}));
}

TEST(PortCallbacks, EnabledFlagsFollowTheFunctions)
{
    CPortCallbacks cb(104);
    cb.SetDecode(on_decode, nullptr, true);
    EXPECT_TRUE(cb.IsEnabled(CB_DECODE));
    cb.SetDecode(nullptr, nullptr, true); // a null function clears the flag
    EXPECT_FALSE(cb.IsEnabled(CB_DECODE));
    // A false third argument leaves the flag clear even though a function is given.
    cb.SetDecode(on_decode, nullptr, false);
    EXPECT_FALSE(cb.IsEnabled(CB_DECODE));
    // Indexes outside the table read as disabled rather than failing.
    EXPECT_FALSE(cb.IsEnabled(10));
    EXPECT_FALSE(cb.IsEnabled(0xFFFFFFFF));
    EXPECT_EQ(cb.TakeFileEnd().fn, nullptr);
}

void PLAY_CALLBACK on_file_end_a(std::uint32_t, void*) {}
void PLAY_CALLBACK on_file_end_b(std::uint32_t, void*) {}

// A file end taken while its callback is set again gets the old function
// with the old user value or the new with the new, never one of each.
TEST(PortCallbacks, FileEndIsTakenWithTheUserValueItWasSetWith)
{
    CPortCallbacks cb(106);
    int user_a = 0, user_b = 0;
    cb.SetFileEnd(on_file_end_a, &user_a);
    std::atomic<bool> taking{true};
    std::thread setter([&] {
        while (taking) {
            cb.SetFileEnd(on_file_end_b, &user_b);
            cb.SetFileEnd(on_file_end_a, &user_a);
        }
    });
    int mixed = 0;
    for (int i = 0; i < 500000; ++i) {
        const FileEndCall call = cb.TakeFileEnd();
        // Each taken pair must match one of the two pairs the setter thread writes, whichever the
        // race returns.
        if (call.user != (call.fn == on_file_end_a ? static_cast<void*>(&user_a) : &user_b))
            ++mixed;
    }
    taking = false;
    setter.join();
    EXPECT_EQ(mixed, 0);
}

TEST(PortCallbacks, FaultingDrawCallbackDoesNotEndTheProcess)
{
    CPortCallbacks cb(105);
    cb.SetDraw(on_draw_faulting, nullptr);
    // The fault inside the callback does not end the process, and the fire still reports 1.
    EXPECT_EQ(cb.FireDraw(nullptr), 1);
}

using SetFileRefFn = std::uint32_t(__stdcall*)(std::uint32_t, PlayFileRefCallBack, void*);
using SetSourceBufFn = std::uint32_t(__stdcall*)(std::uint32_t, std::uint32_t, PlaySourceBufCallBack, void*,
                                                 std::uint32_t);
using PortFn = std::uint32_t(__stdcall*)(std::uint32_t);

TEST(PortCallbacks, ExportedSettersCheckTheRangeAndMakeTheTable)
{
    MorvantLibrary lib;
    ASSERT_TRUE(lib.loaded());
    auto set_file_ref = lib.get<SetFileRefFn>("PLAY_SetFileRefCallBack");
    auto set_source_buf = lib.get<SetSourceBufFn>("PLAY_SetSourceBufCallBack");
    auto reset_flag = lib.get<PortFn>("PLAY_ResetSourceBufFlag");
    Calls calls;
    // Port 501 is refused, while port 120 is accepted and gets its table.
    EXPECT_EQ(set_file_ref(501, on_file_ref, &calls), 0u);
    EXPECT_EQ(set_file_ref(120, on_file_ref, &calls), 1u);
    EXPECT_EQ(reset_flag(121), 0u); // no table on this port
    EXPECT_EQ(set_source_buf(121, 1000, on_source_buffer, &calls, 0), 1u);
    // Setting the source-buffer callback arms the flag, so resetting it right afterwards finds
    // nothing fired.
    EXPECT_EQ(reset_flag(121), 0u); // still armed
    EXPECT_EQ(reset_flag(501), 0u);
}

} // namespace
} // namespace engine
