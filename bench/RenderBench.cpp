// Speed of the stimulation synthesis and the background fill, reported as frames per
// second and as a factor of real time (44100 frames a second).
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cstdio>
#include <vector>

#include "audio/BackgroundSource.h"
#include "audio/SynthInputFromSettings.h"
#include "audio/WavWriter.h"
#include "audio/synthesis/AudioEffects.h"
#include "audio/synthesis/FastEffects.h"
#include "core/AppState.h"
#include "core/Settings.h"
#include "core/Status.h"
#include "programs/ProgramModel.h"

namespace {

using namespace sonavis;

// 50 break points on each continuous parameter the synthesis follows.
void LoadBusyProgram(AppState& app) {
    NewProgram(app.Program);
    app.Program.Header.Long = 3600;
    for (int p : {kParamFreq, kParamVolume, kParamBinauralCarrier, kParamAMCarrier, kParamFMBase, kParamFMOffset}) {
        const ProgramParameter& parameter = app.Program.Parameters[p];
        for (uint32_t j = 0; j < 50; ++j) {
            const int32_t span = parameter.MaxValue - parameter.MinValue;
            AddBreakPoint(app.Program, p, (j + 1) * 3600000u / 51,
                          parameter.MinValue + static_cast<int32_t>((j * 37) % 50) * span / 50);
        }
    }
}

void SetRealtimeCounters(benchmark::State& state, uint64_t frames) {
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["x realtime"] =
        benchmark::Counter(static_cast<double>(frames) / 44100.0, benchmark::Counter::kIsRate);
}

void BM_RenderBuffer(benchmark::State& state) {
    AppState app;
    const auto level = static_cast<FastSynthesisLevel>(state.range(2));
    if (level > BestFastSynthesisLevel()) {
        state.SkipWithError("this processor lacks the instructions");
        return;
    }
    LimitFastSynthesis(level);
    ResetSettings(app.Settings);
    app.Settings.AudioEffect = static_cast<uint8_t>(state.range(0));
    const bool program = state.range(1) != 0;
    if (program) LoadBusyProgram(app);
    app.Run.ProgramInUse = program;
    SynthState synth;
    synth.Format = PcmFormat{2, 44100, 16};
    synth.SamplePosition = 1000000;
    std::vector<uint8_t> buffer(AudioBufferSize);
    uint64_t frames = 0;
    for (auto _ : state) {
        RenderBuffer(synth, SynthInputFromSettings(app), buffer.data());
        benchmark::DoNotOptimize(buffer.data());
        frames += synth.BufferSamples;
    }
    SetRealtimeCounters(state, frames);
    app.Run.ProgramInUse = false;
    LimitFastSynthesis(FastSynthesisLevel::Avx512);
}
// level: 1 AVX2, 2 AVX-512 (the same samples either way).
BENCHMARK(BM_RenderBuffer)
    ->ArgNames({"effect", "program", "level"})
    ->ArgsProduct({{1, 2, 3, 4, 5, 6}, {0, 1}, {1, 2}})
    ->Unit(benchmark::kMillisecond);

// Program mode over the whole hour of the busy program: buffers taken at 64 places
// spread evenly across it, so the figure is the mean over a run rather than the first
// minutes (frequency modulation grows slower where the sweep is wide late in a run).
void BM_RenderProgramHour(benchmark::State& state) {
    AppState app;
    ResetSettings(app.Settings);
    app.Settings.AudioEffect = static_cast<uint8_t>(state.range(0));
    LoadBusyProgram(app);
    app.Run.ProgramInUse = true;
    SynthState synth;
    synth.Format = PcmFormat{2, 44100, 16};
    std::vector<uint8_t> buffer(AudioBufferSize);
    constexpr uint32_t kPlaces = 64, kHour = 3600u * 44100u;
    uint64_t frames = 0;
    uint32_t k = 0;
    for (auto _ : state) {
        synth.SamplePosition = (k++ % kPlaces) * (kHour / kPlaces);
        RenderBuffer(synth, SynthInputFromSettings(app), buffer.data());
        benchmark::DoNotOptimize(buffer.data());
        frames += synth.BufferSamples;
    }
    SetRealtimeCounters(state, frames);
    app.Run.ProgramInUse = false;
}
BENCHMARK(BM_RenderProgramHour)->ArgName("effect")->DenseRange(1, 6)->Unit(benchmark::kMillisecond);

void BM_BackgroundFill(benchmark::State& state) {
    AppState app;
    ResetSettings(app.Settings);
    BackgroundSource source(static_cast<int>(state.range(0)), "");
    std::vector<uint8_t> buffer(BackBufferSize);
    uint64_t bytes = 0;
    for (auto _ : state) {
        source.Fill(buffer.data(), app.Settings.BackSoundVolume);
        benchmark::DoNotOptimize(buffer.data());
        bytes += BackBufferSize;
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_BackgroundFill)->Arg(2)->Arg(8)->Arg(12);

// One hour of binaural beats with the initial settings, rendered to a WAV file.
void BM_RenderHourToWav(benchmark::State& state) {
    AppState app;
    ResetSettings(app.Settings);
    app.Run.ProgramInUse = false;
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("hour.wav")).toStdString();
    std::vector<uint8_t> buffer(AudioBufferSize);
    for (auto _ : state) {
        SynthState synth;
        synth.Format = PcmFormat{2, 44100, 16};
        WavWriter writer;
        writer.Begin(path, synth.Format);
        const uint64_t total = uint64_t{3600} * 44100 * 4;
        for (uint64_t written = 0; written < total; written += AudioBufferSize) {
            RenderBuffer(synth, SynthInputFromSettings(app), buffer.data());
            writer.Append(buffer.data(), std::min<uint64_t>(AudioBufferSize, total - written));
        }
        writer.Finish();
    }
    SetRealtimeCounters(state, uint64_t{3600} * 44100 * state.iterations());
}
BENCHMARK(BM_RenderHourToWav)->Unit(benchmark::kSecond)->Iterations(5);

// The same 635 MB written as dd writes them (1 MiB blocks of zeros) to the same
// folder: the floor the render above is measured against.
void BM_WriteHourLikeDd(benchmark::State& state) {
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("dd.raw")).toStdString();
    const std::vector<char> block(1u << 20, 0);
    const uint64_t total = uint64_t{3600} * 44100 * 4 + 44;
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file) {
            state.SkipWithError("cannot write the folder");
            return;
        }
        std::setvbuf(file, nullptr, _IONBF, 0);
        for (uint64_t written = 0; written < total; written += block.size())
            std::fwrite(block.data(), 1, std::min<uint64_t>(block.size(), total - written), file);
        std::fclose(file);
    }
}
BENCHMARK(BM_WriteHourLikeDd)->Unit(benchmark::kSecond)->Iterations(5);

} // namespace
