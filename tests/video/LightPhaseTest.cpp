#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "video/LightPhase.h"
#include "video/VideoEffects.h"

using namespace sonavis;
using namespace std::chrono_literals;

namespace {

using Clock = SessionClock::Clock;

// The distance between two phases in cycles, across the wrap.
double CycleDistance(double a, double b) {
    const double d = std::fabs(a - b);
    return std::min(d, 1 - d);
}

// With the sound's track, the light shows c_F of the frame heard at that moment: the
// track's value for (session time - start) x rate.
TEST(LightPhase, TakesThePhaseOfTheFrameHeard) {
    const Clock::time_point start{5s};
    SessionClock clock(2000, start);
    clock.Phases().Begin(8000);
    // 4 Hz for a second, then 4 Hz rising by 2 Hz a second.
    const double step = 4.0 / 8000, bend = 2.0 / 8000 / 8000;
    clock.Phases().Add(PhaseStretch{0, 8000, 0.0, step, 0});
    clock.Phases().Add(PhaseStretch{8000, 8000, 0.0, step, bend});
    clock.Hear(start + 200ms, 0.0, true); // the first frame heard 200 ms after the start
    LightPhase light;
    for (int ms = 0; ms < 2000; ms += 7) {
        const double seconds = clock.SecondsAt(start + 200ms + std::chrono::milliseconds(ms));
        const double t = ms / 1000.0;
        // c_F = 4 t, then 4 + 4 (t - 1) + (t - 1)^2 (sampled frame by frame: j (j - 1) / 2).
        const double j = (t - 1) * 8000;
        const double expected = t < 1 ? 4 * t : 4 * (t - 1) + bend * j * (j - 1) / 2;
        EXPECT_LT(
            CycleDistance(light.CyclesAt(clock, seconds, [](double) { return 0.0; }), expected - std::floor(expected)),
            1e-9)
            << ms;
    }
}

// Without sound the light sums the frequency over the session's time: at a steady
// frequency that is F x t, a ramp gives the integral, and a change alters the rate
// without a jump (from frame to frame the phase moves by F x the frame's time).
TEST(LightPhase, WithoutSoundSumsTheFrequencyItself) {
    const struct {
        const char* what;
        std::function<double(double)> hertz;  // at session time (from 0)
        std::function<double(double)> cycles; // the exact sum
    } cases[] = {
        {"steady 7.8 Hz", [](double) { return 7.8; }, [](double t) { return 7.8 * t; }},
        {"5 Hz, then 12 Hz from 1 s (the arrows, a dialog)", [](double t) { return t < 1 ? 5.0 : 12.0; },
         [](double t) { return t < 1 ? 5 * t : 5 + 12 * (t - 1); }},
        {"a program from 1 to 3 Hz over 60 s", [](double t) { return 1 + 2 * t / 60; },
         [](double t) { return t + t * t / 60; }},
    };
    for (const auto& c : cases) {
        const Clock::time_point start{1s};
        SessionClock clock(0, start); // no sound stream: the monotonic clock
        LightPhase light;
        double previous = 0, previousSeconds = 0;
        double drift = 0;                                // what the frame across a sudden change left behind
        for (int frame = 0; frame <= 60 * 60; ++frame) { // a minute at 60 frames a second
            const auto at = start + std::chrono::microseconds(frame * 1000000LL / 60);
            const double seconds = clock.SecondsAt(at);
            const double cycles = light.CyclesAt(clock, seconds, c.hertz);
            const double step = c.cycles(seconds) - c.cycles(previousSeconds);
            const double moved = cycles - previous;
            const double error = std::fabs(moved - step - std::nearbyint(moved - step));
            if (previousSeconds < 1 && seconds >= 1)
                drift = error; // the change fell between two frames
            else
                ASSERT_LT(error, 1e-9) << c.what << " at " << seconds;
            ASSERT_LE(drift, 12.0 / 60) << c.what;
            const double exact = c.cycles(seconds);
            ASSERT_LT(CycleDistance(cycles, exact - std::floor(exact)), 1e-6 + drift) << c.what << " at " << seconds;
            previous = cycles;
            previousSeconds = seconds;
        }
    }
}

// A sound that goes away leaves the light where the sound had it: it goes on from there.
TEST(LightPhase, GoesOnFromTheSoundWhenTheSoundStops) {
    const Clock::time_point start{1s};
    SessionClock clock(0, start);
    clock.Phases().Begin(1000);
    clock.Phases().Add(PhaseStretch{0, 1000, 0.3, 0.01, 0}); // 10 Hz from phase 0.3
    clock.Hear(start, 0.0, true);
    LightPhase light;
    const auto hertz = [](double) { return 10.0; };
    double last = 0;
    for (int ms = 0; ms < 1000; ms += 10)
        last = light.CyclesAt(clock, clock.SecondsAt(start + std::chrono::milliseconds(ms)), hertz);
    EXPECT_NEAR(last, 0.3 + 9.9 - 10, 1e-9);
    clock.LoseSound(start + 1s);
    const double after = light.CyclesAt(clock, clock.SecondsAt(start + 1010ms), hertz);
    EXPECT_LT(CycleDistance(after, 0.3 + 10.1 - 10), 1e-9);
}

// The effects at the light's phase: the smooth strobe's grey, the discrete strobe's
// colour and the circles' radius all follow sin(2 pi c_F).
TEST(LightPhase, EffectsShowTheSineOfThePhase) {
    const struct {
        double cycles;
        uint8_t grey;
        bool firstColour;
    } cases[] = {{0, 127, false}, {0.25, 254, true}, {0.5, 127, false}, {0.75, 0, false}, {0.1, 202, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(DescribeFrameAt(1, c.cycles, 0, 0, 30, 5, 10, 10).background, Rgb(c.grey, c.grey, c.grey))
            << c.cycles;
        EXPECT_EQ(DescribeFrameAt(2, c.cycles, 0xFFFFFF, 0, 30, 5, 10, 10).background,
                  c.firstColour ? Colour{0xFFFFFF} : Colour{0})
            << c.cycles;
        EXPECT_EQ(DescribeFrameAt(3, c.cycles, 0, 0, 30, 6, 10, 10).ring.firstRadius,
                  std::lrint(std::sin(2 * M_PI * c.cycles) * 18 + 18))
            << c.cycles;
    }
}

} // namespace
