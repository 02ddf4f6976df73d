// Speed of a whole session rendered to a sound file: binaural beats with a built-in
// background (the brook, 20000 Hz, resampled to 44100 Hz) mixed in, encoded in each
// kind of file render writes. Reported as a factor of real time.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <vector>

#include "audio/BackgroundSource.h"
#include "audio/SessionMixer.h"
#include "audio/SoundFileWriter.h"
#include "audio/SynthInputFromSettings.h"
#include "audio/synthesis/AudioEffects.h"
#include "core/AppState.h"
#include "core/Settings.h"
#include "core/Status.h"

namespace {

using namespace sonavis;

constexpr const char* kExtensions[] = {"wav", "flac", "ogg", "opus", "mp3"};

// range(0): the kind (index of kExtensions); range(1): minutes of sound.
void BM_RenderSessionToFile(benchmark::State& state) {
    AppState app;
    ResetSettings(app.Settings);
    app.Run.ProgramInUse = false;
    const auto type = static_cast<SoundFileType>(state.range(0));
    const uint32_t rate = type == SoundFileType::Opus ? 48000 : 44100;
    const uint64_t frames = uint64_t{60} * static_cast<uint64_t>(state.range(1)) * rate;
    QTemporaryDir dir;
    const std::string path =
        dir.filePath(QStringLiteral("session.") + QString::fromLatin1(kExtensions[state.range(0)])).toStdString();
    std::vector<uint8_t> buffer(AudioBufferSize);
    for (auto _ : state) {
        SynthState synth;
        synth.Format = PcmFormat{2, rate, 16};
        BackgroundSource background(8, "");
        SessionMixer mixer(background, synth.Format);
        const std::unique_ptr<SoundFileWriter> writer = MakeSoundFileWriter(type);
        if (!writer->Begin(path, synth.Format)) {
            state.SkipWithError(writer->Error().c_str());
            return;
        }
        const uint32_t bufferFrames = BufferFrames(synth.Format);
        for (uint64_t done = 0; done < frames; done += bufferFrames) {
            RenderBuffer(synth, SynthInputFromSettings(app), buffer.data());
            mixer.MixInto(buffer.data(), bufferFrames, app.Settings.BackSoundVolume);
            writer->Append(buffer.data(), std::min<uint64_t>(bufferFrames, frames - done) * synth.Format.BlockAlign());
        }
        if (!writer->Finish()) state.SkipWithError(writer->Error().c_str());
    }
    state.counters["x realtime"] = benchmark::Counter(
        static_cast<double>(frames) / rate * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(kExtensions[state.range(0)]);
}
// An hour for the lossless kinds; ten minutes give the lossy encoders' (slower) rate.
BENCHMARK(BM_RenderSessionToFile)
    ->ArgNames({"kind", "minutes"})
    ->Args({0, 60})
    ->Args({1, 60})
    ->Args({2, 10})
    ->Args({3, 10})
    ->Args({4, 10})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

} // namespace
