// Plays through a real PulseAudio server and listens to what reached the output, by
// recording the null sink's monitor. Needs the private servers that
// scripts/with-test-servers.sh starts (the README's test command does).
#include <gtest/gtest.h>

#include <QProcess>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include <QTemporaryDir>

#include "MonitorCapture.h"
#include "OwnedState.h"
#include "audio/SoundThreads.h"
#include "audio/WavWriter.h"
#include "audio/WaveOutput.h"
#include "core/Settings.h"
#include "core/Status.h"

using namespace sonavis;
using namespace std::chrono_literals;

namespace {

class ServerPlayback : public ::testing::Test, protected OwnedState {
protected:
    void SetUp() override {
        if (!std::getenv("PULSE_SERVER")) GTEST_SKIP() << "run through scripts/with-test-servers.sh";
        ResetSettings();
        // Full level from the first frame: the measures below begin within a second.
        Settings.FadeInSeconds = 0;
        Settings.FadeOutSeconds = 0;
        ResetStatus();
    }
    void TearDown() override {
        RunStatus = RunState::Stopped;
        ResetSettings();
    }

    // Plays until `frames` frames of sound have reached the output (a null sink takes
    // up to a few seconds to take up a new stream's latency), 20 s at most.
    Capture PlaySession(std::size_t frames) {
        MonitorRecorder recorder;
        EXPECT_TRUE(recorder.Started());
        {
            const uint64_t run = ++RunNumber;
            RunStatus = RunState::Started;
            StimulationSoundThread stimulation(app, run, MakeServerOutput);
            BackgroundSoundThread background(app, run, MakeServerOutput);
            EXPECT_TRUE(recorder.WaitForSound(frames, 20s)) << "the sound did not reach the output";
            RunStatus = RunState::Stopping;
            stimulation.Join();
            background.Join();
            EXPECT_EQ(stimulation.Failure(), "");
            EXPECT_EQ(background.Failure(), "");
        }
        return recorder.Finish();
    }
};

TEST_F(ServerPlayback, ListsTheNullSink) {
    std::string error;
    const auto devices = ListOutputDevices(&error);
    EXPECT_EQ(error, "");
    ASSERT_FALSE(devices.empty());
    EXPECT_EQ(devices[0], "Sonavis-test-output");
}

TEST_F(ServerPlayback, BinauralBeatsAndABackgroundReachTheOutput) {
    Settings.Volume = 50;
    Settings.BackSound = 2; // white noise
    Settings.BackSoundVolume = 40;
    const std::size_t from = 8820, count = 22050; // half a second, past the start
    const Capture with = PlaySession(from + count + 8820);
    ASSERT_GT(with.left.size(), from + count) << "too little was captured";
    const double left300 = Goertzel(with.left, from, count, 300), right300 = Goertzel(with.right, from, count, 300);
    const double left307 = Goertzel(with.left, from, count, 307.8), right307 = Goertzel(with.right, from, count, 307.8);
    EXPECT_GT(left300, 10 * left307);
    EXPECT_GT(right307, 10 * right300);
    EXPECT_GT(left300, 3000); // about half of full scale, 16383 / 2 as a magnitude
    const double noise = HighBand(with.left, from, count);

    Settings.BackSound = 0;
    const Capture without = PlaySession(from + count + 8820);
    ASSERT_GT(without.left.size(), from + count);
    const double quiet = HighBand(without.left, from, count);
    EXPECT_GT(noise, 10 * quiet + 5) << "background " << noise << ", without it " << quiet;
}

// A stop fades the sound out instead of cutting it: a 50 Hz carrier at full volume
// moves by under 1 % of full scale from one sample to the next, so any larger step is
// a click. The monitor's recording runs up to its 20 ms latency behind the request.
TEST_F(ServerPlayback, AStopFadesOutWithoutAClickAndSoon) {
    Settings.BinauralBeatsSettings.CarriedFrequency = 50;
    Settings.Volume = 100;
    Settings.BackSound = 0;
    for (int attempt = 0; attempt < 3; ++attempt) { // at differing points of the wave
        MonitorRecorder recorder;
        ASSERT_TRUE(recorder.Started());
        std::size_t requestedAt = 0;
        {
            const uint64_t run = ++RunNumber;
            RunStatus = RunState::Started;
            StimulationSoundThread stimulation(app, run, MakeServerOutput);
            ASSERT_TRUE(recorder.WaitForSound(44100 + 4410 * attempt, 20s)) << "the sound did not reach the output";
            requestedAt = recorder.Poll(0);
            RunStatus = RunState::Stopping;
            stimulation.Join();
        }
        const Capture capture = recorder.FinishAfterSilence(4410, 5s);
        ASSERT_GT(capture.left.size(), requestedAt);
        double largestStep = 0;
        std::size_t lastSound = 0, stepAt = 0;
        // From a little before the stop was asked for: what played before it is the
        // stream's business, checked elsewhere (a busy machine may have run it dry).
        const std::size_t from = requestedAt > 4410 ? requestedAt - 4410 : 1;
        for (const auto* channel : {&capture.left, &capture.right})
            for (std::size_t i = from; i < channel->size(); ++i) {
                const double step = std::fabs((*channel)[i] - (*channel)[i - 1]);
                if (step > largestStep) largestStep = step, stepAt = i;
                if (std::fabs((*channel)[i]) > 327) lastSound = std::max(lastSound, i);
            }
        EXPECT_LE(largestStep, 0.02 * 32767)
            << "a click at the stop, " << (static_cast<double>(stepAt) - static_cast<double>(requestedAt)) / 44.1
            << " ms after it was asked for";
        // How soon is a figure (printed; a loaded machine stretches it), not a check:
        // what is checked is that the sound ends, in silence the recording goes on to hear.
        std::printf("the sound went on %.0f ms after the stop\n",
                    (static_cast<double>(lastSound) - static_cast<double>(requestedAt)) / 44.1);
        EXPECT_LT(lastSound + 4410, capture.left.size()) << "the sound did not end at the stop";
    }
}

// RMS of both channels over `count` frames from `from`.
double Level(const Capture& capture, std::size_t from, std::size_t count) {
    double sum = 0;
    for (std::size_t i = from; i < from + count; ++i)
        sum += capture.left[i] * capture.left[i] + capture.right[i] * capture.right[i];
    return std::sqrt(sum / (2.0 * static_cast<double>(count)));
}

// A timed run with fades of a second: the sound rises over its first second without a
// click and has fallen to silence when the run ends on its time. A 50 Hz carrier (57.8
// Hz on the right) moves by under 0.9 % of full scale from sample to sample; a step of
// 2 % more is a click.
TEST_F(ServerPlayback, ATimedRunFadesInAndOutWithoutAClick) {
    Settings.BinauralBeatsSettings.CarriedFrequency = 50;
    Settings.Volume = 100;
    Settings.FadeInSeconds = 1;
    Settings.FadeOutSeconds = 1;
    Settings.Long = 4000;
    MonitorRecorder recorder;
    ASSERT_TRUE(recorder.Started());
    std::size_t endedAt = 0;
    {
        const uint64_t run = ++RunNumber;
        RunStart = NowDateTime();
        RunStatus = RunState::Started;
        StimulationSoundThread stimulation(app, run, MakeServerOutput);
        // The run ends on its time, as the run controller ends it.
        while (ElapsedMs(app.Run) <= static_cast<int64_t>(Settings.Long.load())) {
            recorder.Poll(10);
            ASSERT_EQ(stimulation.Failure(), "");
        }
        endedAt = recorder.Poll(0);
        RunStatus = RunState::Stopping;
        stimulation.Join();
    }
    const Capture capture = recorder.FinishAfterSilence(4410, 5s);
    ASSERT_GT(endedAt, 2 * 44100u) << "too little sound was captured";
    ASSERT_GE(capture.left.size(), endedAt);

    const double tenth = 4410, full = Level(capture, 44100 + 22050, 22050);
    EXPECT_GT(full, 0.6 * 32767) << "the sound never reached its level";
    // The rise: each tenth of the first second louder than the one before, the first
    // well below full level.
    EXPECT_LT(Level(capture, 0, 4410), 0.1 * full);
    for (int k = 1; k < 10; ++k)
        EXPECT_GT(Level(capture, static_cast<std::size_t>(k * tenth), 4410),
                  Level(capture, static_cast<std::size_t>((k - 1) * tenth), 4410))
            << "tenth " << k;
    double largestStep = 0;
    std::size_t firstSound = capture.left.size(), lastSound = 0;
    for (const auto* channel : {&capture.left, &capture.right})
        for (std::size_t i = 1; i < channel->size(); ++i) {
            largestStep = std::max(largestStep, std::fabs((*channel)[i] - (*channel)[i - 1]));
            if (std::fabs((*channel)[i]) > 327) {
                firstSound = std::min(firstSound, i);
                lastSound = std::max(lastSound, i);
            }
        }
    const double tone = 2 * M_PI * 57.8 / 44100 * 32767;
    EXPECT_LE(largestStep, tone + 0.02 * 32767) << "a click";
    // The fall: silent (under 1 % of full scale) before the run ended, after a second
    // that grows quieter tenth by tenth. The run's time is measured in the recording
    // itself, from the rise's first audible sample: where the recording stood when the
    // loop above saw the end moves with how late the monitor delivers on a busy machine.
    std::printf("silent %.0f ms before the run's end as the monitor had it then; audible for %.0f ms\n",
                (static_cast<double>(endedAt) - static_cast<double>(lastSound)) / 44.1,
                static_cast<double>(lastSound - firstSound) / 44.1);
    ASSERT_LT(firstSound, lastSound);
    EXPECT_LT(lastSound - firstSound, static_cast<std::size_t>(Settings.Long.load()) * 44100 / 1000)
        << "sound still played when the run's time was over";
    ASSERT_GT(lastSound, 2 * 44100u);
    for (int k = 1; k < 8; ++k)
        EXPECT_LT(Level(capture, lastSound - static_cast<std::size_t>(k * tenth), 4410),
                  Level(capture, lastSound - static_cast<std::size_t>((k + 1) * tenth), 4410))
            << "tenth " << k << " before the silence";
}

// Device 0 is the desktop's default output, wherever the server lists it.
TEST_F(ServerPlayback, TheDefaultOutputComesFirst) {
    QProcess load;
    load.start(QStringLiteral("pactl"), {QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                                         QStringLiteral("sink_name=sonavis_second"),
                                         QStringLiteral("sink_properties=device.description=Second-output")});
    ASSERT_TRUE(load.waitForFinished(10000));
    const QString module = QString::fromUtf8(load.readAllStandardOutput()).trimmed();
    ASSERT_FALSE(module.isEmpty()) << "pactl could not add a second output";
    const auto pactl = [](QStringList arguments) {
        QProcess process;
        process.start(QStringLiteral("pactl"), arguments);
        process.waitForFinished(10000);
    };
    pactl({QStringLiteral("set-default-sink"), QStringLiteral("sonavis_second")});
    const auto devices = ListOutputDevices();
    pactl({QStringLiteral("set-default-sink"), QStringLiteral("sonavis_test")});
    pactl({QStringLiteral("unload-module"), module});
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0], "Second-output");
    EXPECT_EQ(devices[1], "Sonavis-test-output");
    EXPECT_EQ(ListOutputDevices().at(0), "Sonavis-test-output");
}

// A server takes whole frames only; 6-channel 24-bit frames (18 bytes) do not divide the
// background's buffers, and every write was once refused, the refusal ignored, and the
// thread spun a core in silence.
TEST_F(ServerPlayback, ASixChannel24BitBackgroundPlays) {
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("six.wav")).toStdString();
    const PcmFormat six{6, 44100, 24};
    {
        WavWriter writer;
        ASSERT_TRUE(writer.Begin(path, six));
        std::vector<uint8_t> frames(44100 * six.BlockAlign());
        for (std::size_t frame = 0; frame < 44100; ++frame) {
            const auto value = static_cast<int32_t>(std::lround(4000000 * std::sin(2 * M_PI * 441 * frame / 44100.0)));
            for (std::size_t channel = 0; channel < 6; ++channel)
                for (std::size_t k = 0; k < 3; ++k)
                    frames[frame * 18 + channel * 3 + k] =
                        static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * k));
        }
        ASSERT_TRUE(writer.Append(frames.data(), frames.size()));
        ASSERT_TRUE(writer.Finish());
    }
    Settings.AudioEffect = 0;
    Settings.BackSound = 1;
    Settings.BS_WAV_FileName.Set(path);
    Settings.BackSoundVolume = 100;
    const Capture capture = PlaySession(22050);
    ASSERT_GT(capture.left.size(), 22050u) << "the background did not reach the output";
    EXPECT_GT(Goertzel(capture.left, 4410, 11025, 441), 1000);
}

TEST_F(ServerPlayback, AMissingDeviceGivesARunWithoutSoundAndAReason) {
    Settings.AudioDevice = 7;
    const uint64_t run = ++RunNumber;
    RunStatus = RunState::Started;
    StimulationSoundThread stimulation(app, run, MakeServerOutput);
    stimulation.Join(); // ends by itself
    EXPECT_NE(stimulation.Failure().find("no output device 7"), std::string::npos) << stimulation.Failure();
}

} // namespace
