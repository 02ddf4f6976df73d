// Isochronic tones as a listener meets them: pulses at the stimulation frequency,
// silence between them for the share the duty leaves, and edges that never click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "OwnedState.h"
#include "SoundMeasures.h"
#include "audio/SynthInputFromSettings.h"
#include "audio/synthesis/AudioEffects.h"
#include "core/Settings.h"
#include "core/Status.h"

using namespace sonavis;

namespace {

constexpr double kRate = 44100;
// Zeros in a row that make a gap: a carrier of hundreds of hertz crosses zero in one.
constexpr size_t kGapFrames = 20;

struct Pulse {
    size_t on, off; // first sounding frame, and the frame after the last
};

class IsochronicTones : public ::testing::Test, protected OwnedState {
protected:
    void SetUp() override {
        ResetSettings();
        ResetStatus();
        Settings.AudioEffect = 6;
    }
    void TearDown() override { ResetSettings(); }

    // `seconds` of the left channel, 16-bit stereo at 44100 Hz, from the run's start.
    std::vector<int32_t> Render(double seconds) {
        SynthState state;
        state.Format = PcmFormat{2, 44100, 16};
        ResetSampleClock(state, 0);
        std::vector<uint8_t> buffer(AudioBufferSize);
        std::vector<int32_t> sound;
        const auto frames = static_cast<size_t>(seconds * kRate);
        while (sound.size() < frames) {
            RenderBuffer(state, SynthInputFromSettings(app), buffer.data());
            const auto left = measures::Channel(buffer, state.Format, 0);
            sound.insert(sound.end(), left.begin(), left.end());
        }
        sound.resize(frames);
        return sound;
    }

    // The sounding stretches between gaps of silence, whole ones only.
    static std::vector<Pulse> Pulses(const std::vector<int32_t>& sound) {
        std::vector<Pulse> pulses;
        size_t zeros = 0, on = 0;
        bool sounding = false;
        for (size_t i = 0; i < sound.size(); ++i) {
            if (sound[i] != 0) {
                if (!sounding && zeros >= kGapFrames) {
                    on = i;
                    sounding = true;
                }
                zeros = 0;
                continue;
            }
            if (++zeros == kGapFrames && sounding) {
                pulses.push_back(Pulse{on, i + 1 - kGapFrames});
                sounding = false;
            }
        }
        return pulses;
    }

    // The share of frames lying in gaps of silence.
    static double SilentShare(const std::vector<int32_t>& sound) {
        size_t silent = 0, zeros = 0;
        for (size_t i = 0; i <= sound.size(); ++i) {
            if (i < sound.size() && sound[i] == 0) {
                ++zeros;
                continue;
            }
            if (zeros >= kGapFrames) silent += zeros;
            zeros = 0;
        }
        return static_cast<double>(silent) / static_cast<double>(sound.size());
    }
};

TEST_F(IsochronicTones, PulsesComeAtTheStimulationFrequency) {
    for (const uint16_t hundredths : {100, 780, 1250, 4000}) {
        Settings.Freq = hundredths;
        const std::vector<Pulse> pulses = Pulses(Render(10));
        ASSERT_GE(pulses.size(), 5u) << hundredths;
        const double span = static_cast<double>(pulses.back().on - pulses.front().on) / kRate;
        const double rate = static_cast<double>(pulses.size() - 1) / span;
        EXPECT_NEAR(rate, hundredths / 100.0, 0.05) << hundredths;
    }
}

TEST_F(IsochronicTones, SilenceTakesTheShareTheDutyLeaves) {
    for (const uint8_t duty : {10, 25, 50, 75, 90}) {
        Settings.IsochronicTonesSettings.Duty = duty;
        // 7.80 Hz: ten seconds are 78 whole periods.
        EXPECT_NEAR(SilentShare(Render(10)), 1 - duty / 100.0, 0.01) << "duty " << int{duty};
    }
}

TEST_F(IsochronicTones, EdgesStepNoFurtherThanTheToneItself) {
    const std::vector<int32_t> sound = Render(5);
    const std::vector<Pulse> pulses = Pulses(sound);
    ASSERT_GE(pulses.size(), 30u);
    // The 400 Hz carrier's own largest step at full volume, and a unit of rounding.
    const double toneStep = 32767 * 2 * std::sin(M_PI * 400 / kRate) + 1;
    const auto edgeFrames = static_cast<size_t>(0.1 * kRate / 7.8) + 2; // 10 % of a period
    double largest = 0;
    for (const Pulse& pulse : pulses)
        for (size_t i = pulse.on; i <= pulse.off; ++i)
            if (i - pulse.on < edgeFrames || pulse.off - i < edgeFrames)
                largest = std::max(largest, std::fabs(static_cast<double>(sound[i]) - sound[i - 1]));
    EXPECT_GT(largest, 0);
    EXPECT_LE(largest, toneStep);
}

} // namespace
