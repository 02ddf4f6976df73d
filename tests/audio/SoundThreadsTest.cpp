#include <gtest/gtest.h>

#include <mutex>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "OwnedState.h"
#include "audio/BackgroundSounds.h"
#include "audio/BackgroundSource.h"
#include "audio/FileOutput.h"
#include "audio/SoundThreads.h"
#include "audio/SynthInputFromSettings.h"
#include "audio/synthesis/AudioEffects.h"
#include "core/Settings.h"
#include "core/Status.h"
#include "programs/ProgramModel.h"

using namespace sonavis;
using namespace std::chrono_literals;

namespace {

// Every output a thread opens, with what it was given, for reading after the thread ends.
struct Recorder {
    std::vector<std::shared_ptr<std::vector<uint8_t>>> streams;
    bool paced = true;
    bool refuse = false;

    WaveOutputFactory Factory() {
        // The stimulation and background threads of a run open their outputs at once.
        return [this] {
            std::lock_guard lock(mutex);
            streams.push_back(std::make_shared<std::vector<uint8_t>>());
            return MakeFileOutput(FileOutputOptions{"", paced, streams.back(), refuse});
        };
    }
    std::mutex mutex;
};

// A worker that never ends would hang the suite; this bounds the wait generously.
bool EndsWithin(const SoundWorker& worker, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!worker.Finished() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    return worker.Finished();
}

class SoundThreads : public ::testing::Test, protected OwnedState {
protected:
    void SetUp() override {
        ResetSettings();
        // The buffers played are compared with the synthesis's, sample for sample.
        Settings.FadeInSeconds = 0;
        Settings.FadeOutSeconds = 0;
        ResetStatus();
        NewProgram(app.Program);
    }
    void TearDown() override {
        RunStatus = RunState::Stopped;
        ResetSettings();
        ResetStatus();
    }
    uint64_t StartRun() {
        const uint64_t run = ++RunNumber;
        RunStatus = RunState::Started;
        return run;
    }
};

TEST_F(SoundThreads, StimulationPlaysRenderedBuffersFromThePosition) {
    Recorder recorder;
    ProgramPosition = 120000;
    const uint32_t seed = TakeNoiseSeed();
    {
        StimulationSoundThread thread(app, StartRun(), recorder.Factory());
        std::this_thread::sleep_for(350ms);
        RunStatus = RunState::Stopping;
        ASSERT_TRUE(EndsWithin(thread, 20s));
        EXPECT_EQ(thread.Failure(), "");
    }
    ASSERT_EQ(recorder.streams.size(), 1u);
    const std::vector<uint8_t>& played = *recorder.streams[0];
    ASSERT_GE(played.size(), 2 * AudioBufferSize);
    ASSERT_EQ(played.size() % AudioBufferSize, 0u);

    SynthState expected;
    expected.NoiseSeed = seed;
    ResetSampleClock(expected, 120000);
    EXPECT_EQ(expected.SamplePosition, 5292000u);
    std::vector<uint8_t> buffer(AudioBufferSize);
    for (std::size_t at = 0; at < played.size(); at += AudioBufferSize) {
        RenderBuffer(expected, SynthInputFromSettings(app), buffer.data());
        ASSERT_TRUE(std::equal(buffer.begin(), buffer.end(), played.begin() + static_cast<long>(at))) << at;
    }
}

TEST_F(SoundThreads, AnOldRunsThreadEndsWhenANewRunStarts) {
    // Slow buffers: 3 s each at 8000 Hz, 8 bits, mono. The old thread must not go on
    // playing beside the new one although the status reads "started" again at once.
    Settings.nSamplesPerSec = 8000;
    Settings.BitsPerSample = 8;
    Settings.nChannels = 1;
    Recorder recorder;
    auto old = std::make_unique<StimulationSoundThread>(app, StartRun(), recorder.Factory());
    std::this_thread::sleep_for(20ms);
    RunStatus = RunState::Stopping;
    StimulationSoundThread next(app, StartRun(), recorder.Factory());
    EXPECT_TRUE(EndsWithin(*old, 20s));
    EXPECT_FALSE(next.Finished());
    RunStatus = RunState::Stopped;
    EXPECT_TRUE(EndsWithin(next, 20s));
}

TEST_F(SoundThreads, AMissingDeviceEndsTheThreadWithoutSound) {
    Recorder recorder;
    recorder.refuse = true;
    StimulationSoundThread stimulation(app, StartRun(), recorder.Factory());
    ASSERT_TRUE(EndsWithin(stimulation, 20s));
    EXPECT_NE(stimulation.Failure(), "");

    // Formats no device plays, as a hand-edited settings file may hold them (bits
    // below 8 or no channels once divided the buffer size by zero).
    for (auto [bits, channels] : {std::pair{12, 2}, std::pair{4, 2}, std::pair{16, 0}}) {
        Settings.BitsPerSample = static_cast<uint8_t>(bits);
        Settings.nChannels = static_cast<uint8_t>(channels);
        Recorder healthy;
        StimulationSoundThread odd(app, StartRun(), healthy.Factory());
        ASSERT_TRUE(EndsWithin(odd, 20s));
        EXPECT_NE(odd.Failure().find("cannot play"), std::string::npos) << bits << " bits " << channels;
        SynthState state;
        state.Format = PcmFormat{static_cast<uint16_t>(channels), 44100, static_cast<uint16_t>(bits)};
        std::vector<uint8_t> buffer(AudioBufferSize, 0xAA);
        RenderBuffer(state, SynthInputFromSettings(app), buffer.data()); // silence, no crash
        EXPECT_EQ(std::count(buffer.begin(), buffer.end(), 0xAA), 0);
    }
    Settings.BitsPerSample = 16;
    Settings.nChannels = 2;

    // The background thread waits for another choice instead.
    BackgroundSoundThread background(app, StartRun(), recorder.Factory());
    std::this_thread::sleep_for(30ms);
    EXPECT_FALSE(background.Finished());
    RunStatus = RunState::Stopped;
    EXPECT_TRUE(EndsWithin(background, 20s));
}

TEST_F(SoundThreads, BackgroundReopensInTheNewSoundsFormatWhenTheChoiceChanges) {
    Settings.BackSound = 2;
    Settings.BackSoundVolume = 100;
    Settings.AudioEffect = 0; // no stimulation to share the output: the sound as it stands
    Recorder recorder;
    {
        BackgroundSoundThread thread(app, StartRun(), recorder.Factory());
        std::this_thread::sleep_for(100ms);
        Settings.BackSound = 0;
        WakeRunWaits(); // as the control tick does when the choice changes
        std::this_thread::sleep_for(150ms);
        RunStatus = RunState::Stopped;
        ASSERT_TRUE(EndsWithin(thread, 20s));
    }
    ASSERT_EQ(recorder.streams.size(), 2u);
    const std::vector<uint8_t>& white = *recorder.streams[0];
    ASSERT_GE(white.size(), BackBufferSize);
    EXPECT_TRUE(std::equal(white.begin(), white.begin() + BackBufferSize, BuiltInSound(2).data() + 44));
    const std::vector<uint8_t>& silence = *recorder.streams[1];
    ASSERT_GE(silence.size(), BackBufferSize);
    EXPECT_EQ(std::count(silence.begin(), silence.end(), 0), static_cast<long>(silence.size()));
}

TEST_F(SoundThreads, ManyQuickRunsLeaveNoThreadBehind) {
    Recorder recorder;
    recorder.paced = true;
    for (int cycle = 0; cycle < 30; ++cycle) {
        const uint64_t run = StartRun();
        StimulationSoundThread stimulation(app, run, recorder.Factory());
        BackgroundSoundThread background(app, run, recorder.Factory());
        if (cycle % 3 == 0) std::this_thread::sleep_for(2ms);
        RunStatus = RunState::Stopped;
        ASSERT_TRUE(EndsWithin(stimulation, 20s));
        ASSERT_TRUE(EndsWithin(background, 20s));
    }
}

} // namespace
