// The full-screen effects on a desktop scaled by two (QT_SCALE_FACTOR=2), under the test
// X server and the test Wayland compositor: their sizes are screen pixels, as on an
// unscaled one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>

#include <cstdlib>
#include <vector>

#include "OwnedState.h"
#include "TestDisplay.h"
#include "core/Settings.h"
#include "core/Status.h"
#include "video/FullScreenWindow.h"
#include "video/VideoEffects.h"
#include "video/VideoThread.h"

using namespace sonavis;
using namespace sonavis::test;

namespace {

// The runs of white along the middle row of the screen, right of the centre, as
// (first column, length) pairs.
std::vector<std::pair<int, int>> WhiteRuns(const QImage& image) {
    std::vector<std::pair<int, int>> runs;
    const int y = image.height() / 2;
    for (int x = image.width() / 2; x < image.width(); ++x) {
        if (qGray(image.pixel(x, y)) < 200) continue;
        if (!runs.empty() && runs.back().first + runs.back().second == x)
            ++runs.back().second;
        else
            runs.emplace_back(x, 1);
    }
    return runs;
}

class ScaledScreen : public OwnedStateTest {};

TEST_F(ScaledScreen, MovingCirclesAreMeasuredInScreenPixels) {
    if (!OnTestDisplay()) GTEST_SKIP() << "run under the test servers";
    ASSERT_DOUBLE_EQ(qGuiApp->devicePixelRatio(), 2.0) << "the scale did not take";
    ResetSettings();
    ResetStatus();
    Settings.FadeInSeconds = 0; // the circles at full contrast from the first frame
    Settings.VideoEffect = 3;
    Settings.MovingCirclesSettings.Interval = 30;
    Settings.MovingCirclesSettings.Width = 5;
    Settings.Freq = 1; // 0.01 Hz: the circles hardly move while the screen is read

    FullScreenWindow window{app.Run};
    if (!window.OpenGLAvailable()) GTEST_SKIP() << "no OpenGL from this X server";
    int width = 0, height = 0;
    window.Size(width, height);
    const QSize screen = QGuiApplication::primaryScreen()->size() * 2;
    EXPECT_EQ(QSize(width, height), screen);

    const uint64_t run = ++RunNumber;
    RunStatus = RunState::Started;
    window.SetShown(true);
    QImage image;
    {
        VideoThread video(app, run, window);
        EXPECT_TRUE(QTest::qWaitFor([&video] { return video.FramesDrawn() > 5; }, 10000));
        QTest::qWait(100);
        image = ScreenImage();
        RunStatus = RunState::Stopping;
    }
    window.SetShown(false);
    RunStatus = RunState::Stopped;

    const MovingCircles expected = LayOutCircles(0, 30, 5, width, height);
    const auto runs = WhiteRuns(image);
    ASSERT_GE(runs.size(), 3u) << "no rings on the screen (" << image.width() << "x" << image.height() << ")";
    for (std::size_t k = 1; k + 1 < runs.size(); ++k) {
        EXPECT_NEAR(runs[k].second, expected.penWidth, 1.5) << "ring " << k;
        EXPECT_NEAR(runs[k + 1].first - runs[k].first, expected.spacing, 1.5) << "ring " << k;
    }
}

} // namespace

int main(int argc, char** argv) {
    // Listing the tests (at build time) needs no display.
    const bool noCompositor = ChooseTestPlatform();
    ::setenv("QT_SCALE_FACTOR", "2", 1); // the desktop these tests are about
    QApplication app(argc, argv);        // the editor's tests need widgets
    ::testing::InitGoogleTest(&argc, argv);
    if (noCompositor && !GTEST_FLAG_GET(list_tests)) return SkipWithoutCompositor();
    return RUN_ALL_TESTS();
}
