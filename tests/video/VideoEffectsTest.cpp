/*
 * Checks the arithmetic that turns a moment of a run into a picture. DescribeFrame takes
 * milliseconds and a frequency in hundredths of a hertz, while DescribeFrameAt takes a phase in
 * cycles and can take a contrast. The strobe and circle helpers take radians, which EffectPhase
 * supplies from the time and frequency. Expected values are worked out by hand, so a change of
 * rounding or threshold shows up here.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "video/VideoEffects.h"

using namespace sonavis;

namespace {

TEST(VideoEffects, SmoothStrobeFollowsTheSine) {
    // A frequency of 100 is 1 Hz, so the period is 1000 ms. The quarter points give 127 + 127 =
    // 254 and 127 - 127 = 0.
    const struct {
        uint32_t ms;
        uint8_t grey;
    } cases[] = {{0, 127}, {250, 254}, {500, 127}, {750, 0}, {1000, 127}};
    for (const auto& c : cases)
        EXPECT_EQ(SmoothStrobeGrey(EffectPhase(c.ms, 100)), c.grey) << c.ms;
}

// The sine has to reach 1/254, not merely exceed zero. At 1 ms it is about 0.0063, enough for the
// first colour; at 500 ms it is back at zero and the second shows.
TEST(VideoEffects, DiscreteStrobeShowsTheFirstColourOnlyAboveTheZeroCrossing) {
    const int32_t white = 0xFFFFFF, black = 0;
    EXPECT_EQ(DescribeFrame(2, 0, 100, white, black, 30, 5, 100, 100).background, Colour{0});
    EXPECT_EQ(DescribeFrame(2, 1, 100, white, black, 30, 5, 100, 100).background, Colour{0xFFFFFF});
    EXPECT_EQ(DescribeFrame(2, 499, 100, white, black, 30, 5, 100, 100).background, Colour{0xFFFFFF});
    EXPECT_EQ(DescribeFrame(2, 500, 100, white, black, 30, 5, 100, 100).background, Colour{0});
    EXPECT_EQ(DescribeFrame(2, 750, 100, white, black, 30, 5, 100, 100).background, Colour{0});
    // 1/254 of the amplitude: about 0.63 ms into the period.
    EXPECT_FALSE(DiscreteStrobeFirstColour(EffectPhase(0, 100) + 2 * M_PI * 0.0006));
    EXPECT_TRUE(DiscreteStrobeFirstColour(2 * M_PI * 0.00065));
}

TEST(VideoEffects, SystemColoursResolveToTheirRgb) {
    EXPECT_EQ(ResolveColour(0x123456), Colour{0x123456});
    // The cast is needed because the value has its top bit set and exceeds the positive range of
    // int32_t.
    EXPECT_EQ(ResolveColour(static_cast<int32_t>(0x80000005)), Rgb(255, 255, 255)); // window
    EXPECT_EQ(ResolveColour(static_cast<int32_t>(0x80000008)), Rgb(0, 0, 0));       // window text
    EXPECT_EQ(ResolveColour(static_cast<int32_t>(0x800000FF)), Colour{0});          // unknown index
}

TEST(VideoEffects, MovingCirclesLayout) {
    // The spacing is 30 + 5 = 35. At phase 0 the first radius is half of that, and the count comes
    // from the longer side.
    const MovingCircles start = LayOutCircles(EffectPhase(0, 780), 30, 5, 1920, 1080);
    EXPECT_EQ(start.spacing, 35);
    EXPECT_EQ(start.firstRadius, 18); // 17.5 rounds to the even 18
    EXPECT_EQ(start.count, 55);       // round(1920 / 35)
    EXPECT_EQ(start.centreX, 960);
    EXPECT_EQ(start.centreY, 540);
    EXPECT_EQ(start.penWidth, 5);
    // At the peak of the sine the first radius is a whole spacing, 1.5 + 1.5 = 3. Here the height
    // is the longer side, and its odd half 500.5 is cut to 500.
    const MovingCircles tall = LayOutCircles(M_PI / 2, 2, 1, 600, 1001);
    EXPECT_EQ(tall.firstRadius, 3);
    EXPECT_EQ(tall.count, 334); // round(1001 / 3)
    EXPECT_EQ(tall.centreY, 500);
    EXPECT_FALSE(DescribeFrame(4, 0, 780, 0, 0, 30, 5, 100, 100).draw);
    EXPECT_TRUE(DescribeFrame(0, 0, 780, 0, 0, 30, 5, 100, 100).draw);
}

} // namespace

namespace {

// The light's contrast at the start of a run: every effect from grey 127 to itself.
TEST(VideoEffects, ContrastRisesFromGreyToFull) {
    // The contrast is seconds / fadeIn held within 0 and 1. A fade of zero length gives full
    // contrast at once, where the division would be 0 / 0.
    const struct {
        double seconds, fadeIn, contrast;
    } ramps[] = {{0, 2, 0}, {0.5, 2, 0.25}, {2, 2, 1}, {7, 2, 1}, {-1, 2, 0}, {0, 0, 1}};
    for (const auto& r : ramps)
        EXPECT_DOUBLE_EQ(FadeInContrast(r.seconds, r.fadeIn), r.contrast) << r.seconds << " of " << r.fadeIn;

    const double peak = M_PI / 2, trough = 3 * M_PI / 2;
    const int32_t white = 0xFFFFFF, black = 0, red = 0x0000FF, blue = 0xFF0000;
    const struct {
        int effect;
        double phase, contrast;
        Colour background, foreground;
    } frames[] = {
        {1, peak, 0, Rgb(127, 127, 127), Rgb(255, 255, 255)},
        {1, peak, 0.4, Rgb(178, 178, 178), Rgb(255, 255, 255)}, // 127 + 50.8
        {1, trough, 0.4, Rgb(76, 76, 76), Rgb(255, 255, 255)},  // 127 - 50.8
        {1, peak, 1, Rgb(254, 254, 254), Rgb(255, 255, 255)},
        {2, peak, 0, Rgb(127, 127, 127), Rgb(255, 255, 255)}, // white and black meet at 127
        {2, peak, 0.5, Rgb(191, 191, 191), Rgb(255, 255, 255)},
        {2, trough, 0.5, Rgb(64, 64, 64), Rgb(255, 255, 255)},
        {2, peak, 1, Rgb(255, 255, 255), Rgb(255, 255, 255)},
        {3, peak, 0, Rgb(127, 127, 127), Rgb(127, 127, 127)},
        {3, peak, 0.5, Rgb(64, 64, 64), Rgb(191, 191, 191)},
        {3, peak, 1, Rgb(0, 0, 0), Rgb(255, 255, 255)},
    };
    for (const auto& f : frames) {
        // The table holds radians, so the phase is divided by 2 pi to give cycles.
        const FramePicture picture =
            DescribeFrameAt(f.effect, f.phase / (2 * M_PI), white, black, 30, 5, 100, 100, f.contrast);
        EXPECT_EQ(picture.background, f.background) << f.effect << " at " << f.contrast;
        EXPECT_EQ(picture.foreground, f.foreground) << f.effect << " at " << f.contrast;
    }
    // Two colours from their mean, channel by channel.
    EXPECT_EQ(DescribeFrameAt(2, 0.25, red, blue, 30, 5, 100, 100, 0).background, Rgb(127, 0, 127));
    // Red goes from 127 halfway to 255, giving 191; blue goes from 127 halfway to 0, and 63.5
    // rounds to 64.
    EXPECT_EQ(DescribeFrameAt(2, 0.25, red, blue, 30, 5, 100, 100, 0.5).background, Rgb(191, 0, 64));
}

} // namespace
