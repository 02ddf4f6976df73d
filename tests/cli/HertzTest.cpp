/*
 * Pins down in one table which texts ParseHertz accepts and the whole number each one gives.
 */
#include <gtest/gtest.h>

#include "cli/Hertz.h"

using sonavis::cli::ParseHertz;

TEST(Hertz, TakesWhatAUserWritesAndNothingElse) {
    const struct {
        const char* text;
        // Hundredths of a hertz from 1 to 9999, so "7.8" gives 780. An empty optional means
        // refused: "7.888" is not rounded, nor "100" cut to the maximum.
        std::optional<int> hundredths;
    } cases[] = {
        {"7.8", 780},  {"7.80", 780}, {"12", 1200}, {"0.01", 1},   {"99.99", 9999}, {"0.1", 10},   {"07.8", 780},
        {"1", 100},    {"99", 9900},  {"0", {}},    {"0.00", {}},  {"0.001", {}},   {"7.888", {}}, {"100", {}},
        {"100.0", {}}, {"-1", {}},    {"+7.8", {}}, {"7.", {}},    {".5", {}},      {"7,8", {}},   {"1e1", {}},
        {" 7.8", {}},  {"7.8 ", {}},  {"", {}},     {"7.8.1", {}}, {"nan", {}},     {"0x10", {}},  {"780", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseHertz(c.text), c.hundredths) << "'" << c.text << "'";
}
