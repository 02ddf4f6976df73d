/*
 * Pins down the state a fresh start must show and the clock arithmetic behind the position in a
 * running program. Moments are doubles counted in days, so elapsed milliseconds come from a
 * difference times 86400000, and the checks concentrate on rounding.
 */
#include <gtest/gtest.h>

#include "OwnedState.h"
#include "core/Settings.h"
#include "core/Status.h"

using namespace sonavis;

namespace {

// 24 * 60 * 60 * 1000.
constexpr double kMsPerDay = 86400000.0;

class Status : public OwnedStateTest {};

TEST_F(Status, StartsStoppedWithTheInitialSettings) {
    ResetStatus();
    ResetSettings();
    EXPECT_EQ(RunStatus.load(), RunState::Stopped);
    EXPECT_STREQ(RunStatusName(RunStatus), "stopped");
    EXPECT_FALSE(ProgramInUse);
    EXPECT_FALSE(ProgramModified);
    EXPECT_EQ(ProgramPosition, 0u);
    EXPECT_EQ(Settings.Freq, 780);
    EXPECT_EQ(Settings.Long, 0u);
    EXPECT_EQ(Settings.AudioEffect, 1);
    EXPECT_EQ(Settings.VideoEffect, 1);
    EXPECT_EQ(Settings.BackSound, 0);
    EXPECT_EQ(Settings.nSamplesPerSec, 44100u);
    EXPECT_EQ(Settings.BitsPerSample, 16);
    EXPECT_EQ(Settings.nChannels, 2);
    EXPECT_EQ(Settings.Volume, 100);
    EXPECT_EQ(Settings.BinauralBeatsSettings.CarriedFrequency, 300);
    EXPECT_EQ(Settings.AmplitudeModulationSettings.CarriedFrequency, 333);
    EXPECT_EQ(Settings.FreqModulationSettings.BaseFrequency, 400);
    EXPECT_EQ(Settings.FreqModulationSettings.FrequencyOffset, 8);
    EXPECT_EQ(Settings.TimeInterval, 2);
    EXPECT_EQ(Settings.DiscretStroboscopeSettings.Color1, 0xFFFFFF);
    EXPECT_EQ(Settings.DiscretStroboscopeSettings.Color2, 0);
    EXPECT_EQ(Settings.MovingCirclesSettings.Interval, 30);
    EXPECT_EQ(Settings.MovingCirclesSettings.Width, 5);
    EXPECT_EQ(Settings.BackSoundVolume, 60);
    EXPECT_EQ(Settings.BS_WAV_FileName.Get(), "");
}

TEST(ElapsedMs, TruncatesAndNeverGoesNegative) {
    const double now = 46000.5;
    // A start 1.5 ms ahead of now gives 1: the distance counts without its sign and the fraction
    // is dropped, just as 2.9 ms gives 2 below.
    EXPECT_EQ(ElapsedMs(now, now + 1.5 / kMsPerDay), 1);
    EXPECT_EQ(ElapsedMs(now, now - 2.9 / kMsPerDay), 2);
    EXPECT_EQ(ElapsedMs(now, now), 0);
    EXPECT_EQ(ElapsedMs(now, now - 1.0), 86400000);
}

// The start is found by going back from now, and ElapsedMs truncates, so a rounding error just
// below a whole number would read 998 for 999.
TEST(ElapsedMs, AStartFromAPositionReadsThatPositionAtOnce) {
    for (double now : {46000.0, 46371.123456789, 46371.999999, 2.5}) {
        // The last position exceeds a signed 32-bit number and spans about 46.3 days; with now at
        // 2.5 the start falls before day zero.
        for (uint32_t position : {0u, 1u, 999u, 30000u, 599999u, 86400000u, 4000000000u}) {
            const double runStart = RunStartForPosition(now, position);
            EXPECT_EQ(ElapsedMs(now, runStart), position) << now << " " << position;
        }
    }
}

TEST(ElapsedMs, NowIsLocalTimeToTheMillisecond) {
    const double a = NowDateTime();
    const double b = NowDateTime();
    EXPECT_GT(a, 45000.0); // after 2023
    // Two calls may fall within the same millisecond, so equality is allowed.
    EXPECT_LE(a, b);
    EXPECT_LT(ElapsedMs(b, a), 1000);
}

} // namespace
