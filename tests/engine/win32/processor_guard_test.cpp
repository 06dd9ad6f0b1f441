#include "engine/base/processor_guard.h"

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

} // namespace
} // namespace engine
