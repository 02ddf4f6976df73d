// How long the editor takes to draw a curve anew: it does so on every drag step and on
// every control tick of a run, so a long curve must still draw well inside a frame.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdlib>
#include <memory>

#include "core/AppState.h"
#include "paint/CurvePainter.h"
#include "programs/CurveGeometry.h"
#include "programs/ProgramModel.h"

namespace {

void EnsureGuiApplication() {
    static std::unique_ptr<QGuiApplication> app;
    if (QGuiApplication::instance()) return;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "sonavis_bench";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QGuiApplication>(argc, argv);
}

// A curve of `points` break points zig-zagging over the whole range, in a view of the
// window's smallest size and of a full-HD window.
void BM_RedrawCurve(benchmark::State& state) {
    sonavis::AppState app;
    EnsureGuiApplication();
    sonavis::NewProgram(app.Program);
    const int p = state.range(2) != 0 ? sonavis::kParamAudioEffect : sonavis::kParamFreq;
    sonavis::ProgramParameter parameter = app.Program.Parameters[p];
    const auto points = static_cast<uint32_t>(state.range(0));
    uint32_t seed = 12345;
    for (uint32_t j = 0; j < points; ++j) {
        seed = seed * 1103515245u + 12345u;
        const int32_t span = parameter.MaxValue - parameter.MinValue + 1;
        parameter.BreakPoints.push_back(
            {(j + 1) * (600000 / (points + 1)), parameter.MinValue + static_cast<int32_t>(seed >> 8) % span});
    }
    const int width = state.range(1) != 0 ? 1800 : 594;
    const int height = state.range(1) != 0 ? 850 : 258;
    const sonavis::CurveScale scale = sonavis::ScaleFor(parameter, 600, width / 100, width - width / 100, height);
    uint32_t position = 0;
    for (auto _ : state) {
        QImage image = sonavis::PaintCurve(parameter, scale, width, position);
        benchmark::DoNotOptimize(image.constBits());
        position = (position + 200) % 600000;
    }
    state.SetLabel(std::to_string(points) + " points, " + std::to_string(width) + "x" + std::to_string(height) +
                   (state.range(2) != 0 ? ", discrete" : ", continuous"));
}
BENCHMARK(BM_RedrawCurve)
    ->Args({0, 0, 0})
    ->Args({10000, 0, 0})
    ->Args({10000, 1, 0})
    ->Args({10000, 0, 1})
    ->Args({10000, 1, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace
