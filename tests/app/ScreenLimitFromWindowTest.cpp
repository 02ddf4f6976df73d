// A light faster than the screen can show, as a user meets it: the full-screen window on
// a real X server holds steady, and the main window says why.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "FindChild.h"
#include "OwnedState.h"
#include "TheFullScreenWindow.h"
#include "app/MainWindow.h"
#include "audio/FileOutput.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "core/Status.h"
#include "programs/ProgramModel.h"
#include "video/FullScreenWindow.h"
#include "video/LightSafety.h"

using namespace sonavis;
using sonavis::test::TheFullScreenWindow;

namespace {

QColor ScreenCentreColour() {
    const QImage image = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

bool IsBlue(const QColor& c) {
    return c.blue() > 200 && c.red() < 50 && c.green() < 50;
}
bool IsWhite(const QColor& c) {
    return c.red() > 200 && c.green() > 200 && c.blue() > 200;
}

// The centre of the screen, read `count` times `everyMs` apart.
std::vector<QColor> Samples(int count, int everyMs) {
    std::vector<QColor> samples;
    for (int k = 0; k < count; ++k) {
        samples.push_back(ScreenCentreColour());
        QTest::qWait(everyMs);
    }
    return samples;
}

class ScreenLimitFromWindow : public OwnedStateTest {};

TEST_F(ScreenLimitFromWindow, FortyFiveHertzOnASixtyHertzScreenHoldsSteadyAndTheWindowSaysSo) {
    // X only: it looks at the screen every 40 ms, and the Wayland compositor's screenshot
    // takes about half a second, too slow to see a 5 Hz flicker.
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "run under the test X server";
    std::filesystem::remove(SettingsFilePath());
    ResetSettings();
    Settings.FlashingLightWarningRead = 1; // the question has its own test
    ResetStatus();
    NewProgram(app.Program);
    Settings.VideoEffect = 2;                              // the discrete stroboscope
    Settings.DiscretStroboscopeSettings.Color1 = 0xFFFFFF; // white
    Settings.DiscretStroboscopeSettings.Color2 = 0xFF0000; // blue
    Settings.Freq = 4500;
    MainWindow window(
        app, {},
        [] {
            return MakeFileOutput(FileOutputOptions{"", true, nullptr, false});
        },
        [](const std::string&, const std::string&) {});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    FullScreenWindow& screen = TheFullScreenWindow();
    if (!screen.OpenGLAvailable()) GTEST_SKIP() << "no OpenGL on this X server";
    const double rate = screen.RefreshRate();
    std::printf("the test X server's refresh rate as Qt reports it: %.2f Hz\n", rate);
    if (!BeyondScreenLimit(4500, rate)) GTEST_SKIP() << "this screen can show 45 Hz (" << rate << " Hz)";

    auto* line = Child<QLabel>(window, "screenLimitLabel");
    EXPECT_FALSE(line->isVisible());
    QTest::mouseClick(Child<QPushButton>(window, "startButton"), Qt::LeftButton);
    ASSERT_EQ(RunStatus.load(), RunState::Started);
    ASSERT_TRUE(QTest::qWaitFor([&] { return IsBlue(ScreenCentreColour()); }, 5000)); // the first frames are up

    // Steady: the second colour at every look over half a second, never the first.
    for (const QColor& c : Samples(10, 50))
        EXPECT_TRUE(IsBlue(c)) << c.name().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return line->isVisible(); }, 2000)); // by the next control tick
    const QString text = line->text();
    EXPECT_TRUE(text.contains(QStringLiteral("45,00 Гц"))) << text.toStdString();
    EXPECT_EQ(text, ScreenLimitText(4500, rate)); // the screen's rate as the system tells it
    EXPECT_TRUE(text.contains(QStringLiteral("не мигает"))) << text.toStdString();

    // Down to 5 Hz, which the screen can show: the light flickers again and the line goes.
    Settings.Freq = 500;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !line->isVisible(); }, 2000));
    bool white = false, blue = false;
    for (const QColor& c : Samples(12, 40)) {
        white = white || IsWhite(c);
        blue = blue || IsBlue(c);
    }
    EXPECT_TRUE(white && blue) << "no flicker at 5 Hz";

    QTest::mouseClick(Child<QPushButton>(window, "startButton"), Qt::LeftButton);
    EXPECT_EQ(RunStatus.load(), RunState::Stopped);
    EXPECT_FALSE(line->isVisible());
    window.close();
}

} // namespace
