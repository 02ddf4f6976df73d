#include <gtest/gtest.h>

#include <cmath>

#include "video/EffectClock.h"
#include "video/VideoEffects.h"

using namespace sonavis;

namespace {

TEST(VideoEffects, SmoothStrobeFollowsTheSine) {
    const struct {
        uint32_t ms;
        uint8_t grey;
    } cases[] = {{0, 127}, {250, 254}, {500, 127}, {750, 0}, {1000, 127}};
    for (const auto& c : cases)
        EXPECT_EQ(SmoothStrobeGrey(EffectPhase(c.ms, 100)), c.grey) << c.ms;
}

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
    EXPECT_EQ(ResolveColour(static_cast<int32_t>(0x80000005)), Rgb(255, 255, 255)); // window
    EXPECT_EQ(ResolveColour(static_cast<int32_t>(0x80000008)), Rgb(0, 0, 0));       // window text
    EXPECT_EQ(ResolveColour(static_cast<int32_t>(0x800000FF)), Colour{0});          // unknown index
}

TEST(VideoEffects, MovingCirclesLayout) {
    const MovingCircles start = LayOutCircles(EffectPhase(0, 780), 30, 5, 1920, 1080);
    EXPECT_EQ(start.spacing, 35);
    EXPECT_EQ(start.firstRadius, 18); // 17.5 rounds to the even 18
    EXPECT_EQ(start.count, 55);       // round(1920 / 35)
    EXPECT_EQ(start.centreX, 960);
    EXPECT_EQ(start.centreY, 540);
    EXPECT_EQ(start.penWidth, 5);
    const MovingCircles tall = LayOutCircles(M_PI / 2, 2, 1, 600, 1001);
    EXPECT_EQ(tall.firstRadius, 3);
    EXPECT_EQ(tall.count, 334); // round(1001 / 3)
    EXPECT_EQ(tall.centreY, 500);
    EXPECT_FALSE(DescribeFrame(4, 0, 780, 0, 0, 30, 5, 100, 100).draw);
    EXPECT_TRUE(DescribeFrame(0, 0, 780, 0, 0, 30, 5, 100, 100).draw);
}

TEST(EffectClock, AdvancesByTheMeasuredFramePeriod) {
    // A steady 10 ms per frame: 2 a frame until the first measurement at 300 ms.
    EffectClock clock;
    uint32_t previous = 0, time = 0;
    for (uint32_t now = 0; now < 300; now += 10) {
        time = clock.Tick(now);
        EXPECT_EQ(time - previous, 2u) << now;
        previous = time;
    }
    // The first measurement counts the start as a frame too (300 ms over 31 frames).
    for (uint32_t now = 300; now < 600; now += 10) {
        time = clock.Tick(now);
        EXPECT_TRUE(time - previous == 9 || time - previous == 10) << now;
        previous = time;
    }
    for (uint32_t now = 600; now < 2000; now += 10) {
        time = clock.Tick(now);
        EXPECT_EQ(time - previous, 10u) << now;
        previous = time;
    }
    EXPECT_NEAR(static_cast<double>(1990 - time), 240.0, 15.0); // about 240 ms behind
    // 12.5 ms a frame: 12 and 13 in turn once measured.
    EffectClock half;
    std::vector<uint32_t> steps;
    previous = 0;
    for (int frame = 0; frame < 60; ++frame) {
        time = half.Tick(static_cast<uint32_t>(frame * 12.5));
        steps.push_back(time - previous);
        previous = time;
    }
    EXPECT_TRUE((steps[50] == 12 && steps[51] == 13) || (steps[50] == 13 && steps[51] == 12))
        << steps[50] << " " << steps[51];
}

TEST(EffectClock, ARunFromAProgramPositionStartsAtItsFirstFrame) {
    // Positions below the first measurement's 300 ms too: at 60 frames a second the
    // clock advances by about a frame's time, never by the position.
    for (uint32_t position : {1u, 250u, 299u, 300u, 30000u}) {
        EffectClock clock;
        EXPECT_EQ(clock.Tick(position), 2u) << position;
        uint32_t previous = 2, time = 0;
        for (int frame = 1; frame <= 60; ++frame) {
            time = clock.Tick(position + static_cast<uint32_t>(frame * 50 / 3));
            EXPECT_LE(time - previous, 17u) << position << " frame " << frame;
            previous = time;
        }
        EXPECT_LT(time, 1000u) << position; // about a second's effect time after a second
    }
}

} // namespace
