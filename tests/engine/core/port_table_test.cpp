/*
 * Checks PortStateTable's handing out of ports and TimerTypeHolders' limit on holders of
 * TIMER_TYPE_1. Ports are reserved from 101 up through 500 and come back once set free. Ports
 * below 101 read as free but are never handed out, and anything above 500 is refused. Each port
 * starts with a timer type from initial_type, and a request for TIMER_TYPE_1 succeeds only while
 * fewer than sixteen ports hold it.
 */
#include "engine/core/context/port_table.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(PortStateTable, HandsOutPorts101To500ThenRunsOut)
{
    PortStateTable table;
    std::uint32_t port = 0;
    for (std::uint32_t expected = 101; expected <= 500; ++expected) {
        ASSERT_TRUE(table.reserve_free_port(&port));
        ASSERT_EQ(port, expected);
    }
    EXPECT_FALSE(table.reserve_free_port(&port));

    // Freeing 250 makes it the only free port, so the next reservation returns it.
    ASSERT_TRUE(table.set(250, PORT_STATE_FREE));
    ASSERT_TRUE(table.reserve_free_port(&port));
    EXPECT_EQ(port, 250u);
}

TEST(PortStateTable, SkipsOpenPortsAndNeverHandsOutLowPorts)
{
    PortStateTable table;
    table.set(101, PORT_STATE_OPEN);
    std::uint32_t port = 0;
    ASSERT_TRUE(table.reserve_free_port(&port));
    EXPECT_EQ(port, 102u);
    std::uint32_t state = 99;
    ASSERT_TRUE(table.get(50, &state));
    EXPECT_EQ(state, PORT_STATE_FREE);
}

TEST(PortStateTable, RefusesPortsAbove500)
{
    PortStateTable table;
    std::uint32_t state = 7;
    EXPECT_FALSE(table.get(501, &state));
    // A refused get leaves the output untouched.
    EXPECT_EQ(state, 7u);
    EXPECT_FALSE(table.set(501, PORT_STATE_OPEN));
    EXPECT_TRUE(table.get(500, &state));
}

TEST(TimerTypeHolders, SixteenHoldersAtMost)
{
    TimerTypeHolders holders;
    std::uint32_t port3 = TimerTypeHolders::initial_type(3);
    std::uint32_t port20 = TimerTypeHolders::initial_type(20);
    std::uint32_t port21 = TimerTypeHolders::initial_type(21);
    ASSERT_EQ(port3, TIMER_TYPE_1);
    ASSERT_EQ(port20, TIMER_TYPE_2);

    EXPECT_FALSE(holders.request(&port20, TIMER_TYPE_1)); // all 16 taken by ports 0..15
    EXPECT_EQ(port20, TIMER_TYPE_2);

    // Port 3 giving up TIMER_TYPE_1 frees one of the sixteen places.
    EXPECT_TRUE(holders.request(&port3, TIMER_TYPE_2));
    EXPECT_EQ(holders.holders(), 15);
    EXPECT_TRUE(holders.request(&port20, TIMER_TYPE_1));
    EXPECT_EQ(holders.holders(), 16);
    EXPECT_TRUE(holders.request(&port20, TIMER_TYPE_1)); // already holds it: not counted again
    EXPECT_EQ(holders.holders(), 16);
    EXPECT_FALSE(holders.request(&port21, TIMER_TYPE_1));
    // A refused request leaves the port's type as it was.
    EXPECT_EQ(port21, TIMER_TYPE_2);
}

} // namespace
} // namespace engine
