/*
 * Checks that program dates are written as day.month.year and read back with various separators.
 */
#include <gtest/gtest.h>

#include "programs/ProgramDate.h"

using namespace sonavis;
using namespace std::chrono;

namespace {

TEST(ProgramDate, FormatsWithoutLeadingZeros) {
    EXPECT_EQ(FormatProgramDate(year{2007} / March / 5), "5.3.2007");
    EXPECT_EQ(FormatProgramDate(year{2024} / December / 14), "14.12.2024");
}

TEST(ProgramDate, ParsesAnySingleSeparator) {
    for (const char* text : {"14.12.2024", "14/12/2024", "14-12-2024", "14 12 2024"})
        EXPECT_EQ(ParseProgramDate(text), year{2024} / December / 14) << text;
    EXPECT_EQ(ParseProgramDate("05.03.2007"), ParseProgramDate("5.3.2007"));
}

TEST(ProgramDate, RefusesWhatIsNotADate) {
    // Covers missing, extra and empty parts, a separator at either end, days the month lacks, and
    // zero or oversized numbers; each must throw.
    for (const char* text : {"5..2007", "", ".5.3.2007", "5.3.2007.", "5.3", "1.14.2020", "31.4.2020", "29.2.2023",
                             "1.2.3.4", "1.1.99999", "0.1.2020", "1.1.0"})
        EXPECT_THROW(ParseProgramDate(text), DateConversionError) << text;
    EXPECT_EQ(ParseProgramDate("29.2.2024"), year{2024} / February / 29);
}

} // namespace
