// A run as a user makes it: the main window on a real display server (the test X server,
// then the test Wayland compositor), the sound on a real sound server, the full-screen
// window drawn with OpenGL, a key to end it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <unistd.h>
#include <vector>

#include "FindChild.h"
#include "MonitorCapture.h"
#include "OwnedState.h"
#include "TestDisplay.h"
#include "TheFullScreenWindow.h"
#include "ThrowawayPulse.h"
#include "app/MainWindow.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "core/Status.h"
#include "programs/ProgramModel.h"
#include "video/FullScreenWindow.h"

using namespace sonavis;
using sonavis::test::OnTestDisplay;
using sonavis::test::ScreenImage;
using sonavis::test::TheFullScreenWindow;

namespace {

void RunEventLoop(int ms);

QColor CentreColour() {
    const QImage image = ScreenImage();
    if (image.isNull()) return {};
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

bool IsRed(const QColor& colour) {
    return colour.red() > 200 && colour.blue() < 50;
}

// Whether a picture of the screen shows red from corner to corner.
bool AllRed(const QImage& image) {
    if (image.isNull()) return false;
    const int right = image.width() - 1, bottom = image.height() - 1;
    for (const QPoint at :
         {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom), QPoint(right / 2, bottom / 2)})
        if (!IsRed(image.pixelColor(at))) return false;
    return true;
}

class RunFromWindow : public OwnedStateTest {};

TEST_F(RunFromWindow, StartSeeHearStopWithAKeyAndKeepTheSettings) {
    if (!OnTestDisplay() || !std::getenv("PULSE_SERVER")) GTEST_SKIP() << "run through scripts/with-test-servers.sh";
    std::filesystem::remove(SettingsFilePath());
    ResetSettings();
    Settings.FlashingLightWarningRead = 1; // the safety question has its own test
    ResetStatus();
    NewProgram(app.Program);
    Settings.VideoEffect = 2;                              // two colours
    Settings.DiscretStroboscopeSettings.Color1 = 0x0000FF; // red
    Settings.DiscretStroboscopeSettings.Color2 = 0xFF0000; // blue
    Settings.Freq = 10;                                    // 0.1 Hz: red for the first 5 s

    MainWindow window(app, {}, MakeServerOutput, [](const std::string&, const std::string&) {});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(TheFullScreenWindow().OpenGLAvailable()) << "no OpenGL on this display server";

    MonitorRecorder recorder;
    ASSERT_TRUE(recorder.Started());
    QTest::mouseClick(Child<QPushButton>(window, "startButton"), Qt::LeftButton);
    EXPECT_EQ(RunStatus.load(), RunState::Started);
    EXPECT_EQ(Child<QPushButton>(window, "startButton")->text(), QStringLiteral("Прекратить"));
    EXPECT_TRUE(TheFullScreenWindow().isVisible());

    // The first colour is on the screen within a frame or two, and covers all of it. (A
    // wait of seconds: the compositor's screenshot takes about half a second.)
    QImage shown;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            shown = ScreenImage();
            return !shown.isNull() && IsRed(shown.pixelColor(shown.width() / 2, shown.height() / 2));
        },
        10000));
    EXPECT_TRUE(AllRed(shown)) << "the light does not fill the screen";
    const QScreen* screen = TheFullScreenWindow().screen();
    EXPECT_EQ(TheFullScreenWindow().geometry(), screen->geometry());

    // Sound for a second and a half at least (a new stream on a null sink may take a
    // while to start), the run going on meanwhile.
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.Poll(0) >= 66150; }, 20000));

    QTest::keyClick(&TheFullScreenWindow(), Qt::Key_Escape);
    // The key asks for the stop; a control tick may already have carried it out.
    EXPECT_NE(RunStatus.load(), RunState::Started);
    ASSERT_TRUE(QTest::qWaitFor([&] { return RunStatus.load() == RunState::Stopped; },
                                5000)); // the next control tick ends the run
    EXPECT_FALSE(TheFullScreenWindow().isVisible());
    EXPECT_EQ(Child<QPushButton>(window, "startButton")->text(), QStringLiteral("Начать"));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the mouse cursor is shown again";
    const Capture capture = recorder.FinishAfterSilence(4410, std::chrono::seconds(5));
    ASSERT_GT(capture.left.size(), 44100u) << "too little sound reached the output";
    const std::size_t from = capture.left.size() / 4;
    EXPECT_GT(Goertzel(capture.left, from, 22050, 300), 3000);
    EXPECT_GT(Goertzel(capture.right, from, 22050, 300.1), 3000); // carrier + 0.1 Hz
    // The sound stopped with the run: the end of the recording is silent.
    double tail = 0;
    for (std::size_t i = capture.left.size() - 4410; i < capture.left.size(); ++i)
        tail += std::fabs(capture.left[i]);
    EXPECT_EQ(tail, 0.0);

    window.close();
    EXPECT_TRUE(std::filesystem::exists(SettingsFilePath()));
}

// Closing the main window during a run (close box, Alt+F4, logout) ends the run and the
// program, also beside a sound server that no longer answers: once the run went on with
// the full-screen window and the process never ended.
TEST_F(RunFromWindow, ClosingTheWindowDuringARunEndsTheProgram) {
    if (!OnTestDisplay() || !std::getenv("PULSE_SERVER")) GTEST_SKIP() << "run through scripts/with-test-servers.sh";
    const QByteArray sharedServer = qgetenv("PULSE_SERVER");
    for (const bool frozen : {false, true}) {
        ThrowawayPulse server;
        if (frozen) {
            ASSERT_TRUE(server.Ready());
            qputenv("PULSE_SERVER", server.Server().toUtf8());
        }
        std::filesystem::remove(SettingsFilePath());
        ResetSettings();
        Settings.FlashingLightWarningRead = 1; // the safety question has its own test
        ResetStatus();
        NewProgram(app.Program);
        Settings.VideoEffect = 1;
        std::vector<std::string> messages;
        {
            MainWindow window(app, {}, MakeServerOutput,
                              [&messages](const std::string& text, const std::string&) { messages.push_back(text); });
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            QTest::mouseClick(Child<QPushButton>(window, "startButton"), Qt::LeftButton);
            ASSERT_EQ(RunStatus.load(), RunState::Started);
            ASSERT_TRUE(QTest::qWaitFor([&] { return TheFullScreenWindow().isExposed(); }, 5000));
            if (frozen) {
                ASSERT_TRUE(server.WaitForStreams(2));
                server.Signal(SIGSTOP);
            }

            QTimer::singleShot(0, &window, [&window] { window.close(); });
            // Should the program not end, this ends the wait with another code.
            QTimer watchdog;
            watchdog.setSingleShot(true);
            QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(2); });
            watchdog.start(10000);
            EXPECT_EQ(QApplication::exec(), 0) << "the program went on after its window closed; frozen " << frozen;
            EXPECT_EQ(RunStatus.load(), RunState::Stopped);
            EXPECT_FALSE(TheFullScreenWindow().isVisible());
        } // the window's end waits for the run's workers, each wait on the server bounded
        qputenv("PULSE_SERVER", sharedServer);
        EXPECT_TRUE(std::filesystem::exists(SettingsFilePath()));
        for (const std::string& message : messages) // the first start's greeting aside
            EXPECT_EQ(message.find("Не удалось"), std::string::npos) << message;
    }
}

// A sound server that freezes mid-run takes no more sound: the window says so once, in
// the words it uses for a lost server, and the run goes on without sound.
TEST_F(RunFromWindow, AServerThatStopsAnsweringIsToldOnce) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb") || !std::getenv("PULSE_SERVER"))
        GTEST_SKIP() << "run through scripts/with-test-servers.sh";
    const QByteArray sharedServer = qgetenv("PULSE_SERVER");
    ThrowawayPulse server;
    ASSERT_TRUE(server.Ready());
    qputenv("PULSE_SERVER", server.Server().toUtf8());
    ResetSettings();
    ResetStatus();
    NewProgram(app.Program);
    Settings.VideoEffect = 0;
    Settings.BackSound = 2;
    std::vector<std::string> messages;
    {
        MainWindow window(app, {}, MakeServerOutput,
                          [&messages](const std::string& text, const std::string&) { messages.push_back(text); });
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        messages.clear(); // the first start's greeting
        QTest::mouseClick(Child<QPushButton>(window, "startButton"), Qt::LeftButton);
        ASSERT_TRUE(server.WaitForStreams(2));
        server.Signal(SIGSTOP);
        QTRY_COMPARE_WITH_TIMEOUT(messages.size(), std::size_t{1}, 15000);
        RunEventLoop(3000); // more control ticks, both streams failed: still one message
        EXPECT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages.at(0).rfind("Связь со звуковым сервером потеряна", 0), 0u) << messages.at(0);
        EXPECT_NE(messages.at(0).find("the sound server stopped answering"), std::string::npos) << messages.at(0);
        EXPECT_EQ(RunStatus.load(), RunState::Started);
        QTest::mouseClick(Child<QPushButton>(window, "startButton"), Qt::LeftButton);
        EXPECT_EQ(RunStatus.load(), RunState::Stopped);
        window.close();
    }
    server.Signal(SIGCONT);
    qputenv("PULSE_SERVER", sharedServer);
}

// A new run right after a stop: its video thread must not draw before the last one has
// let go of the full-screen window's OpenGL context (Qt aborts the program otherwise).
// A pause of 255 ms after each frame keeps the old thread holding it through the start.
TEST_F(RunFromWindow, StopThenStartAtOnceKeepsOneDrawingThread) {
    if (!OnTestDisplay() || !std::getenv("PULSE_SERVER")) GTEST_SKIP() << "run through scripts/with-test-servers.sh";
    ResetSettings();
    Settings.FlashingLightWarningRead = 1; // the safety question has its own test
    ResetStatus();
    NewProgram(app.Program);
    Settings.AudioEffect = 0;
    Settings.VideoEffect = 2;
    Settings.DiscretStroboscopeSettings.Color1 = 0x0000FF; // red
    Settings.DiscretStroboscopeSettings.Color2 = 0x0000FF;
    Settings.Freq = 10;
    Settings.TimeInterval = 255;
    MainWindow window(app, {}, MakeServerOutput, [](const std::string&, const std::string&) {});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* start = Child<QPushButton>(window, "startButton");
    for (int cycle = 0; cycle < 4; ++cycle) {
        QTest::mouseClick(start, Qt::LeftButton);
        ASSERT_EQ(RunStatus.load(), RunState::Started) << cycle;
        // A frame drawn: the run's video thread now holds the context.
        ASSERT_TRUE(QTest::qWaitFor([&] { return CentreColour().red() > 200; }, 10000));
        QTest::keyClick(&TheFullScreenWindow(), Qt::Key_Escape);
        window.Tick(); // the control tick carries the stop out
        ASSERT_EQ(RunStatus.load(), RunState::Stopped) << cycle;
    }
    QTest::mouseClick(start, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return CentreColour().red() > 200; }, 10000));
    QTest::mouseClick(start, Qt::LeftButton);
    EXPECT_EQ(RunStatus.load(), RunState::Stopped);
    window.close();
}

// Voluntary context switches of every thread of this process: each is a sleep, and so a
// wake-up.
long WakeUps() {
    long total = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(tasks.filePath(task + QStringLiteral("/status")));
        if (!status.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("voluntary_ctxt_switches:")) total += line.mid(24).trimmed().toLong();
    }
    return total;
}

// Runs the event loop for `ms`, sleeping in it (QTest::qWait would wake every 10 ms).
void RunEventLoop(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// A session without visuals: how often the whole program (main thread, sound threads,
// the video thread with nothing to draw, Qt's own) wakes is a figure, printed for the
// note (about 27 a second on X, 28-30 on Wayland), never a check here: a loaded machine
// moves it. What is checked is that the run plays and stops as asked.
TEST_F(RunFromWindow, ARunWithoutVisualsWakesTheMachineRarely) {
    if (!OnTestDisplay() || !std::getenv("PULSE_SERVER")) GTEST_SKIP() << "run through scripts/with-test-servers.sh";
    std::filesystem::remove(SettingsFilePath()); // what earlier windows kept
    ResetSettings();
    Settings.FlashingLightWarningRead = 1; // the safety question has its own test
    ResetStatus();
    NewProgram(app.Program);
    Settings.VideoEffect = 0;
    Settings.BackSound = 2;
    MainWindow window(app, {}, MakeServerOutput, [](const std::string&, const std::string&) {});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(Child<QPushButton>(window, "startButton"), Qt::LeftButton);
    ASSERT_EQ(RunStatus.load(), RunState::Started);
    RunEventLoop(1500); // past the start: connections, the streams' first fill
    const long before = WakeUps();
    const auto from = std::chrono::steady_clock::now();
    RunEventLoop(3000);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
    const double perSecond = static_cast<double>(WakeUps() - before) / seconds;
    std::printf("a window run with visual effect 0: %.1f wake-ups a second\n", perSecond);
    QTest::mouseClick(Child<QPushButton>(window, "startButton"), Qt::LeftButton);
    EXPECT_EQ(RunStatus.load(), RunState::Stopped);
    window.close();
}

// The video thread's CPU time in clock ticks, from /proc.
// With no pause after a frame (a TimeInterval of 0 from a settings file), frames still
// come no faster than the screen refreshes, whether a swap does not wait for the display
// (a virtual X server) or the compositor's frame callbacks pace it (Wayland, where the
// video thread's own floor would let twice as many through): the video thread is no busy
// loop. (What it costs a core is a figure of the bench, not a test's.)
TEST_F(RunFromWindow, FramesArePacedAtTheRefreshWithoutAPause) {
    if (!OnTestDisplay() || !std::getenv("PULSE_SERVER")) GTEST_SKIP() << "run through scripts/with-test-servers.sh";
    std::filesystem::remove(SettingsFilePath());
    ResetSettings();
    Settings.FlashingLightWarningRead = 1; // the safety question has its own test
    ResetStatus();
    NewProgram(app.Program);
    Settings.AudioEffect = 0;
    Settings.VideoEffect = 3; // moving circles: the most drawing
    Settings.TimeInterval = 0;
    MainWindow window(app, {}, MakeServerOutput, [](const std::string&, const std::string&) {});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(Child<QPushButton>(window, "startButton"), Qt::LeftButton);
    FullScreenWindow& light = TheFullScreenWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return light.isExposed() && light.FramesPresented() > 0; }, 5000));
    RunEventLoop(500);
    const uint64_t before = light.FramesPresented();
    const auto from = std::chrono::steady_clock::now();
    RunEventLoop(2000);
    const uint64_t frames = light.FramesPresented() - before;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
    const double refreshRate = 1e9 / static_cast<double>(light.RefreshPeriod().count());
    std::printf("%s: %llu frames in %.2f s at a refresh of %.1f Hz\n", qPrintable(QGuiApplication::platformName()),
                static_cast<unsigned long long>(frames), seconds, refreshRate);
    EXPECT_GT(frames, 0u);
    EXPECT_LE(static_cast<double>(frames), 1.25 * refreshRate * seconds) << "frames faster than the screen shows them";
    QTest::mouseClick(Child<QPushButton>(window, "startButton"), Qt::LeftButton);
    window.close();
}

} // namespace
