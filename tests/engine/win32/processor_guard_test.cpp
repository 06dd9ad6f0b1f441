#include "engine/base/processor_guard.h"

#include "engine/base/auto_lock.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace engine {
namespace {

volatile int* volatile g_null = nullptr;
volatile int g_zero = 0;

TEST(ProcessorGuard, NormalBodyRunsAndSucceeds)
{
    int ran = 0;
    EXPECT_TRUE(run_processor_guarded([&] { ran = 1; }));
    EXPECT_EQ(ran, 1);
}

TEST(ProcessorGuard, AccessViolationBecomesFailure)
{
    EXPECT_FALSE(run_processor_guarded([] { *g_null = 1; }));
    // The guard is reusable afterwards, and a fault outside a guard is not ours.
    EXPECT_TRUE(run_processor_guarded([] {}));
}

TEST(ProcessorGuard, IntegerDivisionByZeroBecomesFailure)
{
    volatile int result = 0;
    EXPECT_FALSE(run_processor_guarded([&] { result = 10 / g_zero; }));
}

TEST(ProcessorGuard, InnerGuardCatchesFirstAndOuterGoesOn)
{
    bool inner = true;
    bool after = false;
    const bool outer = run_processor_guarded([&] {
        inner = run_processor_guarded([] { *g_null = 2; });
        after = true;
    });
    EXPECT_TRUE(outer);
    EXPECT_FALSE(inner);
    EXPECT_TRUE(after);
}

DWORD WINAPI TakeAndLeave(LPVOID param)
{
    auto* section = static_cast<CriticalSection*>(param);
    if (!section->TryEnter())
        return 0;
    section->Leave();
    return 1;
}

TEST(ProcessorGuard, FaultUnderALockTakenBeforeTheGuardIsCaughtAndTheLockLeftNormally)
{
    CriticalSection lock;
    bool caught = false;
    {
        CAutoLock hold(lock);
        caught = !run_processor_guarded([] { *g_null = 3; });
    }
    EXPECT_TRUE(caught);
    EXPECT_EQ(t_engine_locks_held, 0);
    const HANDLE other = CreateThread(nullptr, 0, TakeAndLeave, &lock, 0, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(WaitForSingleObject(other, 10000), WAIT_OBJECT_0);
    DWORD free_elsewhere = 0;
    GetExitCodeThread(other, &free_elsewhere);
    CloseHandle(other);
    EXPECT_EQ(free_elsewhere, 1u);
}

// A fault while the guarded body holds a lock it took itself: a jump would
// leave the lock held for ever. The guard lets the fault go on; this test's
// own last-chance handler then ends the faulting thread with its own code.
constexpr DWORD kFaultWentOn = 77;
constexpr DWORD kGuardCaught = 1;
DWORD volatile g_faulting_thread = 0;

LONG CALLBACK EndFaultingThread(EXCEPTION_POINTERS* info)
{
    if (GetCurrentThreadId() == g_faulting_thread &&
        info->ExceptionRecord->ExceptionCode == EXCEPTION_ACCESS_VIOLATION)
        ExitThread(kFaultWentOn);
    return EXCEPTION_CONTINUE_SEARCH;
}

DWORD WINAPI FaultHoldingItsOwnLock(LPVOID param)
{
    g_faulting_thread = GetCurrentThreadId();
    auto* lock = static_cast<CriticalSection*>(param);
    const bool completed = run_processor_guarded([lock] {
        CAutoLock hold(*lock);
        *g_null = 4;
    });
    return completed ? 0 : kGuardCaught;
}

TEST(ProcessorGuard, FaultWhileTheBodyHoldsALockItTookIsNotJumpedOver)
{
    // Left to the process: the ended thread still owns it.
    auto* lock = new CriticalSection;
    const PVOID handler = AddVectoredExceptionHandler(0, EndFaultingThread);
    ASSERT_NE(handler, nullptr);
    const HANDLE thread = CreateThread(nullptr, 0, FaultHoldingItsOwnLock, lock, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    ASSERT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    CloseHandle(thread);
    RemoveVectoredExceptionHandler(handler);
    EXPECT_EQ(code, kFaultWentOn);
}

} // namespace
} // namespace engine
