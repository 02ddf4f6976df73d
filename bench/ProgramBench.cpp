// How fast the control tick and the file reader see a program with many break points.
#include <benchmark/benchmark.h>

#include "core/AppState.h"
#include "programs/ProgramModel.h"

namespace {

void BM_ParameterValueAt(benchmark::State& state) {
    sonavis::AppState app;
    sonavis::NewProgram(app.Program);
    const auto points = static_cast<uint32_t>(state.range(0));
    for (uint32_t j = 0; j < points; ++j)
        sonavis::AddBreakPoint(app.Program, 0, (j + 1) * 600000 / (points + 1), 100 + j);
    int32_t t = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(sonavis::ParameterValueAt(app.Program, 0, t));
        t = (t + 7919) % 600000;
    }
}
BENCHMARK(BM_ParameterValueAt)->Arg(0)->Arg(50)->Arg(1000);

} // namespace
