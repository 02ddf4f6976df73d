#pragma once
// The display servers that scripts/with-test-servers.sh starts: an X server and a headless
// Wayland compositor (Weston). The window tests run once on each.
#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace sonavis::test {

inline bool OnWayland() {
    return QGuiApplication::platformName() == QStringLiteral("wayland");
}

// Whether the tests run on one of the private servers, not offscreen.
inline bool OnTestDisplay() {
    return QGuiApplication::platformName() == QStringLiteral("xcb") || OnWayland();
}

// Before the application is made: a Wayland run without a compositor to connect to, or
// a listing of the tests at build time, goes offscreen. Gives whether Wayland was asked
// for and is missing.
inline bool ChooseTestPlatform() {
    const bool wayland = qgetenv("QT_QPA_PLATFORM") == "wayland";
    // No input method on the test compositor: the headless Weston has no keyboard, and
    // Qt's Wayland input method then crashes on the first key a test types into a field.
    if (wayland) ::setenv("QT_IM_MODULE", "none", 1);
    if (wayland ? std::getenv("WAYLAND_DISPLAY") : std::getenv("DISPLAY")) return false;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return wayland;
}

// Instead of running the tests: the Wayland run of window tests without a compositor
// skips them all, told in the words CTest takes for a skip.
inline int SkipWithoutCompositor() {
    std::printf("[  SKIPPED ] no Wayland compositor in WAYLAND_DISPLAY: run through scripts/with-test-servers.sh\n");
    return 0;
}

// What the whole screen shows, in device pixels. A Wayland client cannot read the screen,
// so there the compositor's own screenshot (Weston's screenshooter) is taken; a null
// image if that fails.
inline QImage ScreenImage() {
    if (!OnWayland()) return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    QTemporaryDir folder;
    QProcess shooter;
    shooter.setWorkingDirectory(folder.path()); // where it writes its picture
    // Waited for in the event loop, so that the test's other work (a recording of the
    // sound, say) goes on meanwhile.
    QEventLoop loop;
    QObject::connect(&shooter, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&shooter, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    shooter.start(QStringLiteral("weston-screenshooter"), {});
    loop.exec();
    if (shooter.state() != QProcess::NotRunning || shooter.exitStatus() != QProcess::NormalExit ||
        shooter.exitCode() != 0)
        return {};
    const QStringList pictures = QDir(folder.path()).entryList({QStringLiteral("*.png")}, QDir::Files);
    return pictures.size() == 1 ? QImage(QDir(folder.path()).filePath(pictures.front())) : QImage();
}

} // namespace sonavis::test
