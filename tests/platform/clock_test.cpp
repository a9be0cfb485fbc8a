/*
 * Tests the virtual clock: its time moves only through sleeping or advancing, and it reports
 * hundredths in whole 10 ms steps. A start date must roll correctly across a leap day, a month end
 * and a year end. One read and one sleep together must call the pump hook twice.
 */
#include <gtest/gtest.h>

#include "platform/clock.h"

namespace {

TEST(VirtualClock, MovesOnlyWhenTheProgramWaits)
{
    platform::VirtualClock c(platform::virtual_clock_start());
    EXPECT_EQ(c.hundredths(), 0u);
    // A second read still shows 0, because reading does not advance the virtual clock.
    EXPECT_EQ(c.hundredths(), 0u);
    c.sleep_ms(40);
    EXPECT_EQ(c.hundredths(), 4u);
    c.sleep_ms(5);
    EXPECT_EQ(c.hundredths(), 4u); // 10 ms steps
    c.sleep_ms(5);
    // The two 5 ms sleeps add up to 50 ms, so the count reaches 5 only after the second one.
    EXPECT_EQ(c.hundredths(), 5u);
}

TEST(VirtualClock, DateRollsOverDaysMonthsAndYears)
{
    struct Case {
        platform::DateTime start;
        uint32_t advance_ms;
        // 1996 is a leap year, so February 28 rolls to the 29th; in 1997 it rolls to March 1. In
        // the last row, 2500 ms past 23:59:59 lands at 00:00:01 with 500 ms left over.
        int year, month, day, weekday, hour, minute, second;
    } cases[] = {
        {{1996, 1, 1, 1, 9, 0, 0, 0}, 0, 1996, 1, 1, 1, 9, 0, 0},
        {{1996, 2, 28, 3, 23, 59, 59, 0}, 1000, 1996, 2, 29, 4, 0, 0, 0},
        {{1997, 2, 28, 5, 23, 59, 59, 0}, 1000, 1997, 3, 1, 6, 0, 0, 0},
        {{1999, 12, 31, 5, 23, 59, 59, 0}, 2500, 2000, 1, 1, 6, 0, 0, 1},
    };
    for (const Case& c : cases) {
        platform::VirtualClock clock(c.start);
        clock.advance_ms(c.advance_ms);
        platform::DateTime d = clock.now();
        EXPECT_EQ(d.year, c.year);
        EXPECT_EQ(d.month, c.month);
        EXPECT_EQ(d.day, c.day);
        EXPECT_EQ(d.weekday, c.weekday);
        EXPECT_EQ(d.hour, c.hour);
        EXPECT_EQ(d.minute, c.minute);
        EXPECT_EQ(d.second, c.second);
    }
}

TEST(Clock, ReadingAndWaitingPump)
{
    // Static so the capture-free lambda can use it; reset by hand because a static keeps its value
    // across repeated runs.
    static int pumped;
    pumped = 0;
    platform::set_pump_hook([] { ++pumped; });
    platform::VirtualClock c(platform::virtual_clock_start());
    c.hundredths();
    c.sleep_ms(40);
    // Cleared before the check so that no later test calls a hook that touches this counter.
    platform::set_pump_hook(nullptr);
    EXPECT_EQ(pumped, 2);
}

} // namespace
