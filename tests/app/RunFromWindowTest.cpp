// A run as a user makes it: the main window on a real X server, the sound on a real
// sound server, the full-screen window drawn with OpenGL, a key to end it.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "FindChild.h"
#include "MonitorCapture.h"
#include "app/MainWindow.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "core/Status.h"
#include "programs/ProgramModel.h"
#include "video/FullScreenWindow.h"

using namespace sonavis;

namespace {

// Lets the event loop run (the control tick among it) for `ms`.
void Wait(int ms) {
    QTest::qWait(ms);
}

// The run's full-screen window, a top-level window of its own.
FullScreenWindow& TheFullScreenWindow() {
    for (QWindow* window : QGuiApplication::allWindows())
        if (window->objectName() == QStringLiteral("fullScreenWindow")) return dynamic_cast<FullScreenWindow&>(*window);
    throw std::runtime_error("no full-screen window");
}

QColor CentreColour() {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QImage image = screen->grabWindow(0).toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

TEST(RunFromWindow, StartSeeHearStopWithAKeyAndKeepTheSettings) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb") || !std::getenv("PULSE_SERVER"))
        GTEST_SKIP() << "run through scripts/with-test-servers.sh";
    std::filesystem::remove(SettingsFilePath());
    ResetSettings();
    ResetStatus();
    NewProgram();
    Settings.VideoEffect = 2;                              // two colours
    Settings.DiscretStroboscopeSettings.Color1 = 0x0000FF; // red
    Settings.DiscretStroboscopeSettings.Color2 = 0xFF0000; // blue
    Settings.Freq = 10;                                    // 0.1 Hz: red for the first 5 s

    MainWindow window({}, MakeServerOutput, [](const std::string&, const std::string&) {});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(TheFullScreenWindow().OpenGLAvailable()) << "no OpenGL on this X server";

    MonitorRecorder recorder;
    ASSERT_TRUE(recorder.Started());
    QTest::mouseClick(Child<QPushButton>(window, "startButton"), Qt::LeftButton);
    EXPECT_EQ(RunStatus.load(), RunState::Started);
    EXPECT_EQ(Child<QPushButton>(window, "startButton")->text(), QStringLiteral("Прекратить"));
    EXPECT_TRUE(TheFullScreenWindow().isVisible());
    Wait(3000); // a null sink takes up to two seconds to take up a new stream

    const QColor shown = CentreColour();
    EXPECT_GT(shown.red(), 200) << shown.name().toStdString();
    EXPECT_LT(shown.blue(), 50) << shown.name().toStdString();

    // Sound for a second and a half at least (a new stream on a null sink may take a
    // while to start), the run going on meanwhile.
    for (int waited = 0; recorder.Poll(0) < 66150 && waited < 20000; waited += 100)
        Wait(100);

    QTest::keyClick(&TheFullScreenWindow(), Qt::Key_Escape);
    // The key asks for the stop; a control tick may already have carried it out.
    EXPECT_NE(RunStatus.load(), RunState::Started);
    Wait(400); // the next control tick ends the run
    EXPECT_EQ(RunStatus.load(), RunState::Stopped);
    EXPECT_FALSE(TheFullScreenWindow().isVisible());
    EXPECT_EQ(Child<QPushButton>(window, "startButton")->text(), QStringLiteral("Начать"));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the mouse cursor is shown again";
    Wait(600);
    const Capture capture = recorder.Finish();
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

} // namespace
