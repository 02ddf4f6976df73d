// What the video thread costs a core while it draws the moving circles into the
// full-screen window with no pause after a frame (TimeInterval 0): its CPU time over the
// wall time, and its frames a second beside the screen's refresh rate. Needs an X
// display (scripts/with-test-servers.sh gives one); skipped without.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTest>

#include <chrono>
#include <cstdlib>
#include <unistd.h>

#include "core/AppState.h"
#include "core/Settings.h"
#include "core/Status.h"
#include "video/FullScreenWindow.h"
#include "video/VideoThread.h"

namespace {

using namespace sonavis;

// The video thread's user and system time in clock ticks, or -1.
long VideoThreadTicks() {
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != "sonavis-video") continue;
        QFile stat(tasks.filePath(task + QStringLiteral("/stat")));
        if (!stat.open(QIODevice::ReadOnly)) return -1;
        const QList<QByteArray> fields = stat.readAll().split(')').last().trimmed().split(' ');
        return fields.size() > 12 ? fields[11].toLong() + fields[12].toLong() : -1; // utime, stime
    }
    return -1;
}

void BM_VideoThreadCpuShare(benchmark::State& state) {
    AppState app;
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        state.SkipWithError("needs an X display: run it through scripts/with-test-servers.sh");
        return;
    }
    ResetSettings(app.Settings);
    app.Settings.VideoEffect = 3; // moving circles: the most drawing
    app.Settings.TimeInterval = 0;
    FullScreenWindow window(app.Run);
    double share = 0, framesPerSecond = 0;
    for (auto _ : state) {
        const uint64_t run = ++app.Run.RunNumber;
        app.Run.RunStatus = RunState::Started;
        window.SetShown(true);
        {
            VideoThread thread(app, run, window);
            if (!QTest::qWaitForWindowExposed(&window)) state.SkipWithError("the window never showed");
            QTest::qWait(500);
            const long before = VideoThreadTicks();
            const uint64_t framesBefore = window.FramesPresented();
            const auto from = std::chrono::steady_clock::now();
            QTest::qWait(2000);
            const long after = VideoThreadTicks();
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
            share = static_cast<double>(after - before) / static_cast<double>(::sysconf(_SC_CLK_TCK)) / seconds;
            framesPerSecond = static_cast<double>(window.FramesPresented() - framesBefore) / seconds;
            app.Run.RunStatus = RunState::Stopping;
        }
        window.SetShown(false);
        app.Run.RunStatus = RunState::Stopped;
    }
    state.counters["core_share"] = share;
    state.counters["frames_per_s"] = framesPerSecond;
    state.counters["refresh_hz"] = 1e9 / static_cast<double>(window.RefreshPeriod().count());
}
BENCHMARK(BM_VideoThreadCpuShare)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    // Qt's X11 platform where there is a display; the benchmark says it needs one otherwise.
    if (!std::getenv("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
