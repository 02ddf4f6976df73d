/*
 * Checks the arithmetic that ties times and values to pixels, and the page layout that supplies
 * the pixel bounds. A scale is built from a parameter, a program length and the graph's edges, and
 * the conversions, markers, bars and grid lines are all computed from it. Y grows downward, so the
 * largest value has the smallest y. Most expected numbers belong to a graph 584 pixels wide and
 * 258 high.
 */
#include <gtest/gtest.h>

#include "programs/CurveAxes.h"
#include "programs/CurveGeometry.h"
#include "programs/ProgramModel.h"

using namespace sonavis;

namespace {

// The curve view of 594 x 258 pixels: graphLeft 5, graphRight 589.
CurveScale View(int p, uint32_t longSec = 600) {
    return ScaleFor(DefaultParameters()[p], longSec, 5, 589, 258);
}

TEST(CurveGeometry, LayoutFollowsTheWindowSize) {
    const CurvePageLayout page = LayOutPageControl(650, 480);
    EXPECT_EQ(page.pageControlWidth, 640);
    EXPECT_EQ(page.pageControlHeight, 440);
    // The second step needs the first one's result: the axis sizes come from the page control,
    // while the curve gets what they leave of the inner area, 620 - 25 = 595 by 280 - 22 = 258.
    const CurvePageLayout layout = LayOutCurvePage(page, 620, 280);
    EXPECT_EQ(layout.trackBarWidth, 555);
    EXPECT_EQ(layout.valueAxisWidth, 25); // 640 div 25
    EXPECT_EQ(layout.curveWidth, 595);
    EXPECT_EQ(layout.timeAxisHeight, 22); // 440 div 20
    EXPECT_EQ(layout.curveHeight, 258);
    EXPECT_EQ(layout.graphLeft, 5);
    EXPECT_EQ(layout.graphRight, 590);
    const CurvePageLayout wide = LayOutCurvePage(LayOutPageControl(1290, 800), 1260, 600);
    EXPECT_EQ(wide.valueAxisWidth, 51);
    EXPECT_EQ(wide.graphLeft, 12);
    EXPECT_EQ(wide.graphRight, 1209 - 12);
}

TEST(CurveGeometry, RoundsHalvesToEven) {
    // Ties go to the even neighbour on both sides of zero: 2.5 becomes 2, 3.5 becomes 4 and -2.5
    // becomes -2.
    const struct {
        int64_t num, den, expected;
    } cases[] = {{5, 2, 2}, {7, 2, 4}, {-5, 2, -2}, {-7, 2, -4}, {9, 10, 1}, {-1, 3, 0}, {0, 7, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundDivHalfEven(c.num, c.den), c.expected) << c.num << "/" << c.den;
}

TEST(CurveGeometry, TimeAndXConvertBothWays) {
    const CurveScale scale = View(kParamVolume);
    const struct {
        int64_t t;
        int x;
    } toX[] = {{0, 5}, {150000, 151}, {300000, 297}, {600000, 589}};
    for (const auto& c : toX)
        EXPECT_EQ(TimeToX(scale, c.t), c.x) << c.t;
    // One pixel is 600000 / 584 = 1027.4 ms. Left of the graph the time stops at 0, but right of
    // it the time runs on past the program's end, so a caller has to check that side itself.
    const struct {
        int x;
        int64_t t;
    } toTime[] = {{4, 0}, {5, 0}, {6, 1027}, {297, 300000}, {589, 600000}, {600, 611301}, {-20, 0}};
    for (const auto& c : toTime)
        EXPECT_EQ(XToTime(scale, c.x), c.t) << c.x;
}

TEST(CurveGeometry, TheProgramEndStaysAtGraphRightForEveryLength) {
    // Milliseconds times 584 pixels gives 2147368000 at 3677 seconds and 2147952000 at 3678, on
    // either side of 2^31, so a signed 32-bit product would overflow from there on.
    for (uint32_t longSec : {10u, 600u, 3677u, 3678u, 50000u, 99999u}) {
        const CurveScale scale = View(kParamFreq, longSec);
        EXPECT_EQ(TimeToX(scale, int64_t{longSec} * 1000), 589) << longSec;
        EXPECT_EQ(XToTime(scale, 589), int64_t{longSec} * 1000) << longSec;
    }
}

TEST(CurveGeometry, ValuesAndYConvertBothWays) {
    const CurveScale volume = View(kParamVolume);
    for (const auto& [v, y] : {std::pair{100, 0}, {50, 129}, {0, 258}})
        EXPECT_EQ(ValueToY(volume, v), y) << v;
    for (const auto& [y, v] : {std::pair{0, 100}, {129, 50}, {300, 0}, {-10, 100}, {258, 0}})
        EXPECT_EQ(YToValue(volume, y), v) << y;

    const CurveScale effect = View(kParamAudioEffect); // seven bands of 258 / 7 pixels
    const int bandCentres[] = {240, 203, 166, 129, 92, 55, 18};
    for (int v = 0; v < 7; ++v)
        EXPECT_EQ(ValueToY(effect, v), bandCentres[v]) << v;
    // The border between bands 6 and 5 lies at 258 / 7 = 36.86, so row 36 still reads 6 and row 37
    // reads 5. Rows outside the view read as the nearest band.
    for (const auto& [y, v] : {std::pair{36, 6}, {37, 5}, {257, 0}, {0, 6}, {-50, 6}, {400, 0}})
        EXPECT_EQ(YToValue(effect, y), v) << y;

    const CurveScale freq = View(kParamFreq);
    EXPECT_EQ(YToValue(freq, 258), 1);
    EXPECT_EQ(YToValue(freq, 0), 3000);
}

TEST(CurveGeometry, MarkersAndBars) {
    EXPECT_DOUBLE_EQ(MarkerRadius(258, false), 4.5);
    EXPECT_DOUBLE_EQ(MarkerRadius(258, true), 6.5);
    // x - 4.5 = 0.5 rounds to 0, x + 4.5 = 9.5 to 10.
    EXPECT_EQ(MarkerBox(5, 129, 4.5), (PixelBox{0, 124, 10, 134}));
    // Halves go to even here too: -0.5 becomes 0, 15.5 becomes 16, and 12.5 and 28.5 become 12 and
    // 28.
    EXPECT_EQ(MarkerBox(6, 22, 6.5), (PixelBox{0, 16, 12, 28}));

    const CurveScale effect = View(kParamAudioEffect);
    // Band 1 from 0 to the end: from the band's lower border to one pixel inside its
    // upper one.
    EXPECT_EQ(StepBar(effect, 0, 600000, 1), (PixelBox{6, 221, 589, 185}));
    EXPECT_EQ(GridLineY(effect, 0, 6), 258);
    // A discrete curve's grid follows the band borders, 258 - 36.86 = 221, and not sixths of the
    // height, which would give 215.
    EXPECT_EQ(GridLineY(effect, 1, 6), 221);
    EXPECT_EQ(GridLineY(View(kParamVolume), 3, 6), 129);
    EXPECT_EQ(GridLineY(View(kParamVolume), 6, 6), 0);
}

} // namespace

namespace {

// With room for markers, a continuous curve's extremes lie far enough inside the view for
// their markers to show whole, the conversions still agree, and the view's edges read as
// the range's limits; a discrete curve keeps the whole height for its bands.
TEST(CurveGeometry, RoomForWholeMarkersAtTheLimits) {
    const struct {
        int p;
        int viewHeight;
    } cases[] = {{kParamVolume, 258}, {kParamVolume, 90},        {kParamFreq, 600},
                 {kParamFreq, 1400},  {kParamCirclesWidth, 300}, {kParamAudioEffect, 258}};
    for (const auto& c : cases) {
        const ProgramParameter& parameter = DefaultParameters()[c.p];
        const CurveScale scale = ScaleWithMarkerRoom(parameter, 600, 5, 589, c.viewHeight);
        EXPECT_EQ(scale.ViewHeight(), c.viewHeight) << c.p;
        if (parameter.Discrete) {
            EXPECT_EQ(scale.top, 0) << c.p;
            continue;
        }
        // Taken from the scale's own height, which leaves out the marker room, and not from the
        // height of the view.
        const double radius = MarkerRadius(scale.height, false);
        for (const int32_t value : {parameter.MinValue, parameter.MaxValue}) {
            const PixelBox box = MarkerBox(100, ValueToY(scale, value), radius);
            EXPECT_GE(box.top, 0) << c.p << " value " << value;
            EXPECT_LE(box.bottom, c.viewHeight - 1) << c.p << " value " << value;
            EXPECT_EQ(YToValue(scale, ValueToY(scale, value)), value) << c.p;
        }
        // The edge rows lie outside the span between the limits, so this holds only because the
        // conversion clamps.
        EXPECT_EQ(YToValue(scale, 0), parameter.MaxValue) << c.p;
        EXPECT_EQ(YToValue(scale, c.viewHeight - 1), parameter.MinValue) << c.p;
        EXPECT_EQ(GridLineY(scale, 0, kValueDivisions), ValueToY(scale, parameter.MinValue)) << c.p;
        EXPECT_EQ(GridLineY(scale, kValueDivisions, kValueDivisions), ValueToY(scale, parameter.MaxValue)) << c.p;
    }
}

} // namespace
