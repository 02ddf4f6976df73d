/*
 * Checks how run times become text: a single duration first, then the line that pairs elapsed with
 * remaining time.
 */
#include <gtest/gtest.h>

#include "core/RunTime.h"

using namespace sonavis;

// Part seconds are dropped, so 3599999 ms still reads 59:59, and a negative duration reads as
// zero.
TEST(RunTime, DurationsInMinutesAndHours) {
    const struct {
        int64_t ms;
        const char* text;
    } cases[] = {{0, "0:00"},          {999, "0:00"},          {5000, "0:05"},
                 {65000, "1:05"},      {3599999, "59:59"},     {3600000, "1:00:00"},
                 {3725000, "1:02:05"}, {36000000, "10:00:00"}, {-5000, "0:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(DurationText(c.ms), c.text) << c.ms;
}

TEST(RunTime, ElapsedAndRemainingAddUpToTheLength) {
    EXPECT_EQ(RunTimeText(RunTime{}), "");
    // Remaining -1 means the run has no end, so only the elapsed time is written.
    EXPECT_EQ(RunTimeText(RunTime{true, false, 500, -1, 0, 0}), "0:00");
    // Cutting 599500 ms to whole seconds would give 9:59, a second short of the 600000 ms length
    // beside 0:00; the expected 10:00 keeps the sum exact.
    EXPECT_EQ(RunTimeText(RunTime{true, false, 500, 599500, 0, 0}), "0:00 / осталось 10:00");
    EXPECT_EQ(RunTimeText(RunTime{true, false, 185000, 415000, 0, 0}), "3:05 / осталось 6:55");
}
