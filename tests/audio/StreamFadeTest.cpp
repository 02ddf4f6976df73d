/*
 * Checks the gain curve of StreamFade and its use on PCM samples, both by frame number. The
 * lengths and endFrame are in frames, and endFrame is where the fade-out reaches zero. FadeForRun
 * works these out from settings in seconds, a sample rate and a run length in milliseconds, with
 * -1 for a run without an end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "audio/StreamFade.h"
#include "audio/synthesis/AudioEffects.h"
#include "core/Settings.h"

using namespace sonavis;

namespace {

TEST(StreamFade, GainRisesAndFallsFrameByFrame) {
    StreamFade fade;
    fade.inFrames = 100;
    fade.outFrames = 200;
    fade.endFrame = 1000;
    // The fall starts at 1000 - 200 = 800, so frame 900 is half way and frame 999 has 1 of its 200
    // frames left.
    const struct {
        uint64_t frame;
        double gain;
    } cases[] = {
        {0, 0.0},    {50, 0.5},  {100, 1.0}, {500, 1.0}, {800, 1.0}, {900, 0.5}, {999, RaisedCosine(1.0 / 200)},
        {1000, 0.0}, {5000, 0.0}};
    for (const auto& c : cases)
        EXPECT_NEAR(fade.GainAt(c.frame), c.gain, 1e-12) << c.frame;
    // Never a step larger than the raised cosine's steepest: pi / 2 / frames.
    for (uint64_t f = 1; f < 1100; ++f)
        EXPECT_LE(std::abs(fade.GainAt(f) - fade.GainAt(f - 1)), 3.1416 / 2 / 100) << f;

    StreamFade endless;
    endless.inFrames = 100;
    endless.outFrames = 200;
    EXPECT_DOUBLE_EQ(endless.GainAt(1u << 30), 1.0);
}

TEST(StreamFade, ScalesOnlyTheFadingFrames) {
    const PcmFormat format{2, 1000, 16};
    StreamFade fade;
    fade.inFrames = 4;
    std::vector<int16_t> samples(16, 10000);
    // 8 counts stereo frames, not the 16 samples. Frames 0 to 3 get (1 - cos(pi k / 4)) / 2 = 0,
    // 0.146, 0.5 and 0.854, the same for both channels.
    fade.Apply(format, reinterpret_cast<uint8_t*>(samples.data()), 0, 8);
    const int16_t expected[] = {0,     0,     1464,  1464,  5000,  5000,  8536,  8536,
                                10000, 10000, 10000, 10000, 10000, 10000, 10000, 10000};
    for (std::size_t k = 0; k < samples.size(); ++k)
        EXPECT_EQ(samples[k], expected[k]) << k;
}

TEST(StreamFade, TheSettingsChooseTheLengthsAndZeroTurnsThemOff) {
    SettingsRecord settings;
    const StreamFade defaults = FadeForRun(settings, 44100, 60000);
    EXPECT_EQ(defaults.inFrames, 2u * 44100);
    EXPECT_EQ(defaults.outFrames, 5u * 44100);
    EXPECT_GT(defaults.endFrame, 59 * 44100);
    EXPECT_LE(defaults.endFrame, 60 * 44100);
    EXPECT_EQ(FadeForRun(settings, 44100, -1).endFrame, -1); // a run without an end never fades out
    settings.FadeInSeconds = 0;
    settings.FadeOutSeconds = 0;
    // A fade-out of 0 seconds gives endFrame -1 even though this run has an end at 60000 ms.
    const StreamFade off = FadeForRun(settings, 44100, 60000);
    EXPECT_EQ(off.inFrames, 0u);
    EXPECT_EQ(off.endFrame, -1);
    EXPECT_DOUBLE_EQ(off.GainAt(0), 1.0);
}

} // namespace
