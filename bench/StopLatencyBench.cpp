// How long after a stop request the stimulation thread has silenced its stream: the
// time from the status change to the end of the thread, whose last act is the reset
// that drops everything queued. Against the sound server when PULSE_SERVER names one
// (scripts/with-test-servers.sh), else against an output paced like a device.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "audio/FileOutput.h"
#include "audio/SoundThreads.h"
#include "core/AppState.h"
#include "core/Settings.h"
#include "core/Status.h"

namespace {

using namespace sonavis;

void BM_StopLatency(benchmark::State& state) {
    AppState app;
    ResetSettings(app.Settings);
    app.Settings.nSamplesPerSec = static_cast<uint32_t>(state.range(0));
    app.Settings.BitsPerSample = static_cast<uint8_t>(state.range(1));
    app.Settings.nChannels = static_cast<uint8_t>(state.range(2));
    const bool server = std::getenv("PULSE_SERVER") != nullptr;
    const WaveOutputFactory factory = server ? WaveOutputFactory(MakeServerOutput) : WaveOutputFactory([] {
        return MakeFileOutput(FileOutputOptions{"", true, nullptr, false});
    });
    state.SetLabel(server ? "sound server" : "paced file output");
    for (auto _ : state) {
        state.PauseTiming();
        const uint64_t run = ++app.Run.RunNumber;
        app.Run.RunStatus = RunState::Started;
        StimulationSoundThread thread(app, run, factory);
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        state.ResumeTiming();
        app.Run.RunStatus = RunState::Stopping;
        thread.Join();
    }
    app.Run.RunStatus = RunState::Stopped;
}
BENCHMARK(BM_StopLatency)
    ->ArgNames({"rate", "bits", "channels"})
    ->Args({44100, 16, 2})
    ->Args({8000, 8, 1})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
