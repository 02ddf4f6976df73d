#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "core/SessionClock.h"

using namespace sonavis;
using namespace std::chrono_literals;

namespace {

using Clock = SessionClock::Clock;

TEST(SessionClock, FollowsTheSoundHeardAndElseTheMonotonicClock) {
    const Clock::time_point start{10s};
    SessionClock clock(5000, start); // a run from 5 s into the program
    const struct {
        const char* what;
        Clock::duration after;
        double seconds;
    } beforeSound[] = {{"at the start", 0ms, 5.0}, {"1.5 s on, no sound yet", 1500ms, 6.5}};
    for (const auto& c : beforeSound)
        EXPECT_DOUBLE_EQ(clock.SecondsAt(start + c.after), c.seconds) << c.what;
    EXPECT_FALSE(clock.FollowsSound());

    // The stream is open but does not play yet: the session holds at its start.
    clock.Hear(start + 100ms, 0.0, false);
    EXPECT_TRUE(clock.FollowsSound());
    EXPECT_DOUBLE_EQ(clock.SecondsAt(start + 400ms), 5.0);
    // Playing: 0.25 s of the stream heard at 600 ms, extrapolated either way.
    clock.Hear(start + 600ms, 0.25, true);
    EXPECT_NEAR(clock.SecondsAt(start + 600ms), 5.25, 1e-9);
    EXPECT_NEAR(clock.SecondsAt(start + 700ms), 5.35, 1e-9);
    EXPECT_NEAR(clock.SecondsAt(start + 550ms), 5.20, 1e-9);

    // The sound is lost at 1 s: the session goes on from where it stood, without a jump.
    clock.LoseSound(start + 1s);
    EXPECT_FALSE(clock.FollowsSound());
    EXPECT_NEAR(clock.SecondsAt(start + 1s), 5.65, 1e-9);
    EXPECT_NEAR(clock.SecondsAt(start + 3s), 7.65, 1e-9);
}

// Readers on other threads never see half of a pair the writer publishes.
TEST(SessionClock, ReadersNeverSeeATornPair) {
    const Clock::time_point start{1s};
    SessionClock clock(0, start);
    std::atomic<bool> done{false};
    std::atomic<long> torn{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 2; ++r)
        readers.emplace_back([&] {
            // Every pair puts the session at `start` at 0: one read from halves of two
            // pairs a microsecond apart would not.
            while (!done.load())
                if (std::abs(clock.SecondsAt(start)) > 1e-7) torn.fetch_add(1);
        });
    for (int k = 1; k <= 200000; ++k) {
        const auto at = start + std::chrono::microseconds(k);
        clock.Hear(at, std::chrono::duration<double>(at - start).count(), true);
    }
    done = true;
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(torn.load(), 0);
}

TEST(PhaseTrack, GivesTheRenderedPhaseOfAFrameWhileItIsKept) {
    PhaseTrack track;
    EXPECT_EQ(track.CyclesAt(0), std::nullopt);
    track.Begin(1000);
    // 10 Hz at 1000 frames a second for 100 frames, then rising.
    track.Add(PhaseStretch{0, 100, 0.0, 0.01, 0});
    track.Add(PhaseStretch{100, 100, 0.0, 0.01, 0.0001});
    EXPECT_EQ(track.SampleRate(), 1000u);
    const struct {
        double frame;
        std::optional<double> cycles;
    } cases[] = {{-1, std::nullopt},  {0, 0.0},
                 {25, 0.25},          {99.5, 0.995},
                 {110, 0.1 + 0.0045}, {199, 0.99 + 0.0001 * 99 * 98 / 2 - 1.0},
                 {200, std::nullopt}};
    for (const auto& c : cases) {
        const std::optional<double> got = track.CyclesAt(c.frame);
        ASSERT_EQ(got.has_value(), c.cycles.has_value()) << c.frame;
        if (got) {
            EXPECT_NEAR(*got, *c.cycles, 1e-12) << c.frame;
        }
    }
    // Only the latest stretches are kept.
    for (int k = 2; k < 2000; ++k)
        track.Add(PhaseStretch{100 * k, 100, 0.5, 0, 0});
    EXPECT_EQ(track.CyclesAt(50), std::nullopt);
    EXPECT_NEAR(*track.CyclesAt(199950), 0.5, 1e-12);
}

} // namespace
