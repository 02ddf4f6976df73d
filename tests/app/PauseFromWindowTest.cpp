// A pause as a user makes it: the main window's "Пауза" and "Продолжить" on a real
// sound server, its sound recorded at the test sink's monitor
// (scripts/with-test-servers.sh).
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "FindChild.h"
#include "MonitorCapture.h"
#include "OwnedState.h"
#include "TestDisplay.h"
#include "app/MainWindow.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "core/Status.h"
#include "programs/ProgramModel.h"

using namespace sonavis;
using namespace std::chrono_literals;
using sonavis::test::OnTestDisplay;

namespace {

// Runs the window's event loop until `done`, 10 s at most.
bool Until(const std::function<bool()>& done) {
    return QTest::qWaitFor(done, 10000);
}

// A pause fades the sound out as a stop does: a 50 Hz carrier at full volume moves by
// under 1 % of full scale from one sample to the next, so a larger step is a click.
// "Продолжить" brings the sound back and the time shown goes on from where it stood.
class PauseFromWindow : public OwnedStateTest {};

TEST_F(PauseFromWindow, APauseFadesOutWithoutAClickHoldsTheTimeAndResumes) {
    if (!OnTestDisplay() || !std::getenv("PULSE_SERVER")) GTEST_SKIP() << "run through scripts/with-test-servers.sh";
    // The window loads the settings a test before it saved in this process's folder:
    // these below are the ones it is to run with.
    std::filesystem::remove(SettingsFilePath());
    ResetSettings();
    Settings.FlashingLightWarningRead = 1;
    Settings.VideoEffect = 0; // the sound alone
    Settings.AudioEffect = 1;
    Settings.BinauralBeatsSettings.CarriedFrequency = 50;
    Settings.Volume = 100;
    Settings.BackSound = 0;
    // Full level at once after "Продолжить": the sound is looked for soon after it.
    Settings.FadeInSeconds = 0;
    Settings.FadeOutSeconds = 0;
    ResetStatus();
    NewProgram(app.Program);
    MonitorRecorder recorder;
    ASSERT_TRUE(recorder.Started());
    std::size_t pausedAt = 0;
    {
        MainWindow window(app, {}, MakeServerOutput, [](const std::string&, const std::string&) {});
        window.show();
        auto* start = Child<QPushButton>(window, "startButton");
        auto* pause = Child<QPushButton>(window, "pauseButton");
        auto* time = Child<QLabel>(window, "runTimeLabel");
        QTest::mouseClick(start, Qt::LeftButton);
        ASSERT_EQ(RunStatus.load(), RunState::Started);
        ASSERT_TRUE(Until([&] { return recorder.Poll(0) >= 44100; })) << "the sound did not reach the output";

        pausedAt = recorder.Poll(0);
        QTest::mouseClick(pause, Qt::LeftButton);
        ASSERT_EQ(RunStatus.load(), RunState::Paused);
        EXPECT_EQ(pause->text(), QStringLiteral("Продолжить"));
        EXPECT_EQ(start->text(), QStringLiteral("Прекратить"));
        ASSERT_TRUE(Until([&] { return recorder.EndsSilent(8820); })) << "the sound went on through the pause";
        const QString heldTime = time->text();
        QTest::qWait(1200);
        EXPECT_EQ(time->text(), heldTime) << "the time moved during the pause";

        QTest::mouseClick(pause, Qt::LeftButton);
        ASSERT_EQ(RunStatus.load(), RunState::Started);
        ASSERT_TRUE(Until([&] { return !recorder.EndsSilent(4410); })) << "the sound did not come back";
        QTest::mouseClick(start, Qt::LeftButton);
        EXPECT_EQ(RunStatus.load(), RunState::Stopped);
    }
    const Capture capture = recorder.FinishAfterSilence(4410, 5s);
    ASSERT_GT(capture.left.size(), pausedAt);
    // From a little before the pause to the silence it leaves (a tenth of a second of zeros).
    const auto silent = [&](std::size_t i) { return capture.left[i] == 0 && capture.right[i] == 0; };
    std::size_t silenceFrom = pausedAt, zeros = 0;
    for (; silenceFrom < capture.left.size() && zeros < 4410; ++silenceFrom)
        zeros = silent(silenceFrom) ? zeros + 1 : 0;
    ASSERT_EQ(zeros, 4410u) << "no silence after the pause";
    double largestStep = 0;
    for (const auto* channel : {&capture.left, &capture.right})
        for (std::size_t i = std::max<std::size_t>(1, pausedAt - std::min<std::size_t>(pausedAt, 4410));
             i < silenceFrom && i < channel->size(); ++i)
            largestStep = std::max(largestStep, std::fabs((*channel)[i] - (*channel)[i - 1]));
    EXPECT_LE(largestStep, 0.02 * 32767) << "a click at the pause";
    // Sound again after the silence: the run resumed.
    bool soundAfter = false;
    for (std::size_t i = silenceFrom + 4410; i < capture.left.size() && !soundAfter; ++i)
        soundAfter = std::fabs(capture.left[i]) > 3277;
    EXPECT_TRUE(soundAfter);
    ResetSettings();
    ResetStatus();
}

} // namespace
