/*
 * Checks the text around the curve: font sizes, value and time labels, and the pointer's readout.
 * The font size found first is what the value labels are then placed with: 16 pixels for a
 * 26-pixel-wide axis. A made-up font that measures by arithmetic takes the place of a real one, so
 * the expected pixels can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "programs/CurveAxes.h"
#include "programs/ProgramModel.h"

using namespace sonavis;

namespace {

// A font whose characters are half as wide as they are high.
TextExtent HalfWidthFont(int cell, const std::string& text) {
    // Multiplies before dividing, so odd cells are cut down: three characters take 24 pixels at
    // cell 16 and 25 at cell 17.
    return TextExtent{static_cast<int>(text.size()) * cell / 2, cell};
}

std::vector<std::string> Texts(const std::vector<AxisLabel>& labels) {
    std::vector<std::string> texts;
    for (const AxisLabel& label : labels)
        texts.push_back(label.text);
    return texts;
}

TEST(CurveAxes, TheFontShrinksUntilTheLabelsFit) {
    // "999" within 26 - 2 pixels: 16; "9" within 258 div 12 = 21 pixels.
    EXPECT_EQ(FitValueAxisFont(26, 258, 6, HalfWidthFont), 16);
    // A low box: the height decides.
    EXPECT_EQ(FitValueAxisFont(60, 120, 6, HalfWidthFont), 10);
    // "9" within 22 - 2 pixels; "9999" within 620 div 10.
    EXPECT_EQ(FitTimeAxisFont(620, 22, 5, HalfWidthFont), 20);
    // Here the width decides: "9999" may take 200 div 10 = 20 pixels, which is exactly its width
    // at cell 10.
    EXPECT_EQ(FitTimeAxisFont(200, 40, 5, HalfWidthFont), 10);
    // Nothing fits: the search stops at one pixel.
    EXPECT_EQ(FitValueAxisFont(1, 258, 6, HalfWidthFont), 1);
}

TEST(CurveAxes, ValueLabelsOfContinuousParameters) {
    const auto& table = DefaultParameters();
    const auto freq = ValueAxisLabels(table[kParamFreq], 26, 258, 6, 16, HalfWidthFont);
    EXPECT_EQ(Texts(freq), (std::vector<std::string>{"0", "5", "10", "15", "20", "25", "30"}));
    EXPECT_EQ(freq[0], (AxisLabel{"0", 18, 242})); // right-aligned, bottom on the line
    EXPECT_EQ(freq[3], (AxisLabel{"15", 10, 129 - 16}));
    EXPECT_EQ(freq[6].y, -16); // the top label falls above the box
    // The step is rounded before it is multiplied: 100 / 6 becomes 17, so the top label reads 102
    // although the range ends at 100.
    EXPECT_EQ(Texts(ValueAxisLabels(table[kParamVolume], 26, 258, 6, 16, HalfWidthFont)),
              (std::vector<std::string>{"0", "17", "34", "51", "68", "85", "102"}));
}

TEST(CurveAxes, ValueLabelsOfDiscreteParametersSitOnTheirBands) {
    const auto labels = ValueAxisLabels(DefaultParameters()[kParamAudioEffect], 26, 258, 6, 16, HalfWidthFont);
    ASSERT_EQ(labels.size(), 7u);
    // x = 26 - 8 - 26 div 4; y = 258 - Round(8 + 258 c / 7 + 258 / 14).
    const int ys[] = {232, 195, 158, 121, 84, 47, 10};
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(labels[c], (AxisLabel{std::to_string(c), 12, ys[c]})) << c;
}

TEST(CurveAxes, TimeTicks) {
    const auto ticks = TimeAxisTicks(600, 26, 5, 589, 22, 5);
    // The 584 pixels of graph are split in five, 116.8 each, starting at 26 + 5 = 31: the second
    // tick is at 147.8, rounded to 148. The program's end gets no tick.
    const std::vector<TimeTick> expected = {
        {"0", 31, 4}, {"120", 148, 4}, {"240", 265, 4}, {"360", 381, 4}, {"480", 498, 4}};
    EXPECT_EQ(ticks, expected);
    EXPECT_EQ(TimeAxisTicks(99999, 26, 5, 589, 22, 5)[4].text, "80000"); // 4 x Round(19999.8)
}

TEST(CurveAxes, ReadoutOfValueAndTime) {
    const auto& table = DefaultParameters();
    const CurveScale freq = ScaleFor(table[kParamFreq], 600, 5, 589, 258);
    const CurveScale volume = ScaleFor(table[kParamVolume], 600, 5, 589, 258);
    const CurveScale effect = ScaleFor(table[kParamAudioEffect], 600, 5, 589, 258);
    // Positions outside the graph read as the nearest limit: x 700 gives 600 seconds and y 300 the
    // smallest value, stored as 1 and shown as 0.01.
    const struct {
        const ProgramParameter& parameter;
        const CurveScale& scale;
        int x, y;
        const char* expected;
    } cases[] = {
        {table[kParamFreq], freq, 297, 0, "30.00 Гц  300 сек."},
        {table[kParamFreq], freq, 700, -5, "30.00 Гц  600 сек."}, // above and right of the view
        {table[kParamFreq], freq, 589, 0, "30.00 Гц  600 сек."},
        {table[kParamFreq], freq, -3, 300, "0.01 Гц  0 сек."},
        {table[kParamFreq], freq, 151, 258, "0.01 Гц  150 сек."},
        {table[kParamVolume], volume, 5, 129, "50 %  0 сек."},
        {table[kParamAudioEffect], effect, 20, 129, "3   15 сек."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PointerReadout(c.parameter, 600, c.scale, c.x, c.y), c.expected) << c.x << "," << c.y;
}

} // namespace
