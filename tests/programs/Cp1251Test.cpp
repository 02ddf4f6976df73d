/*
 * Converts text between Windows-1251 bytes and UTF-8 both ways, and checks what the lossless flag
 * reports.
 */
#include <gtest/gtest.h>

#include "programs/Cp1251.h"

using namespace sonavis;

namespace {

TEST(Cp1251, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    // Starts as the opposite of the expected result, so a call that left the flag unset would
    // fail.
    bool lossless = false;
    EXPECT_EQ(Cp1251FromUtf8(Utf8FromCp1251Bytes(all), &lossless), Cp1251Text::FromBytes(all));
    EXPECT_TRUE(lossless);
}

TEST(Cp1251, ConvertsRussianText) {
    EXPECT_EQ(Cp1251FromUtf8("Гц").Bytes(), std::string("\xC3\xF6"));
    EXPECT_EQ(Utf8FromCp1251Bytes("\xB8\xA8"), "ёЁ");
}

TEST(Cp1251, MarksCharactersItCannotHold) {
    bool lossless = true;
    EXPECT_EQ(Cp1251FromUtf8("a\xE4\xB8\xAD"
                             "b",
                             &lossless)
                  .Bytes(),
              "a?b"); // a CJK character
    EXPECT_FALSE(lossless);
    // FF cannot begin a UTF-8 sequence and C3 lacks its second byte; each becomes one question
    // mark.
    EXPECT_EQ(Cp1251FromUtf8("\xFF\xC3", &lossless).Bytes(), "??"); // malformed
    EXPECT_FALSE(lossless);
}

} // namespace
