#include "audio/SoundThreads.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "audio/BackgroundSource.h"
#include "audio/StreamFade.h"
#include "audio/SynthInputFromSettings.h"
#include "audio/synthesis/AudioEffects.h"
#include "core/MixLevels.h"
#include "core/RunTime.h"
#include "core/Settings.h"
#include "core/Status.h"

namespace sonavis {

uint32_t BuffersPerWrite(const PcmFormat& format, uint32_t bufferBytes) {
    // Each write wakes the worker and its connection to the server: half a second of
    // sound to a write keeps the background near two wake-ups a second, beside the
    // stimulation's fifteen.
    constexpr uint64_t kWriteMs = 500;
    const uint64_t bytes = uint64_t{format.AvgBytesPerSec()} * kWriteMs / 1000;
    if (bufferBytes == 0) return 1;
    return static_cast<uint32_t>(std::clamp<uint64_t>((bytes + bufferBytes - 1) / bufferBytes, 1, 16));
}

uint32_t StimulationRequestBytes(const PcmFormat& format) {
    constexpr uint32_t kRequestMs = 70;
    const uint32_t frames = std::max<uint32_t>(1, format.SamplesPerSec * kRequestMs / 1000);
    return frames * format.BlockAlign();
}

SoundWorker::SoundWorker(const AppState& state, uint64_t run, WaveOutputFactory makeOutput)
    : state_(state), run_(run), makeOutput_(std::move(makeOutput)) {}

SoundWorker::~SoundWorker() {
    Join();
}

void SoundWorker::Start(const char* threadName) {
    thread_ = std::thread([this, threadName] {
        // What top -H and debuggers show; the kernel keeps 15 characters of it.
        pthread_setname_np(pthread_self(), std::string(threadName).substr(0, 15).c_str());
        Execute();
        finished_.store(true, std::memory_order_release);
    });
}

void SoundWorker::Join() {
    if (thread_.joinable()) thread_.join();
}

std::string SoundWorker::Failure() const {
    std::lock_guard lock(failureMutex_);
    return failure_.detail;
}

WorkerFailure SoundWorker::Trouble() const {
    std::lock_guard lock(failureMutex_);
    return failure_;
}

void SoundWorker::SetFailure(std::string what, WorkerFailure::Kind kind) {
    std::lock_guard lock(failureMutex_);
    failure_ = WorkerFailure{kind, std::move(what)};
}

void SoundWorker::OutputFailed(const WaveOutput& output) {
    SetFailure(output.LastError(), output.Lost() ? WorkerFailure::SoundLost : WorkerFailure::SoundUnavailable);
}

StimulationSoundThread::StimulationSoundThread(const AppState& state, uint64_t run, WaveOutputFactory makeOutput,
                                               std::shared_ptr<SessionClock> clock)
    : SoundWorker(state, run, std::move(makeOutput)), clock_(std::move(clock)) {
    Start("sonavis-audio");
}

void StimulationSoundThread::Execute() {
    SynthState state;
    state.Format = PcmFormatFromSettings(state_.Settings);
    std::unique_ptr<WaveOutput> output = makeOutput_();
    if (!state.Format.Playable() || BufferFrames(state.Format) * state.Format.BlockAlign() != AudioBufferSize) {
        SetFailure("cannot play " + std::to_string(state.Format.BitsPerSample) + "-bit sound with " +
                       std::to_string(state.Format.Channels) + " channels",
                   WorkerFailure::SoundUnavailable);
        return;
    }
    const auto running = [this] { return Running(); };
    // No sound for this run when the device will not open; video and background go on.
    if (!output->Open(state_.Settings.AudioDevice, state.Format, "Sonavis: stimulation",
                      StimulationRequestBytes(state.Format), running)) {
        if (Running()) OutputFailed(*output);
        return;
    }
    state.NoiseSeed = TakeNoiseSeed();
    ResetSampleClock(state, state_.Run.ProgramPosition);
    PhaseTrack* phases = clock_ ? &clock_->Phases() : nullptr;
    if (phases) phases->Begin(state.Format.SamplesPerSec);

    // The sound rises from the stream's first frame (a run resumed after a pause too) and
    // falls to silence before a timed run's end.
    const int64_t endMs = RunEndMs(state_);
    const StreamFade fade = FadeForRun(state_.Settings, state.Format.SamplesPerSec,
                                       endMs < 0 ? -1 : std::max<int64_t>(0, endMs - ElapsedMs(state_.Run)));
    uint64_t streamFrame = 0;

    // Each piece is rendered just before it is queued.
    const uint32_t block = state.Format.BlockAlign();
    const SoundSource source = [this, &state, phases, block, &fade, &streamFrame](uint8_t* data, uint32_t bytes) {
        state.MixGain = CurrentLevels(state_.Settings).stimulationGain;
        const uint32_t frames = bytes / block;
        RenderFrames(state, SynthInputFromSettings(state_), data, frames);
        if (phases) TellPhases(state, *phases);
        fade.Apply(state.Format, data, streamFrame, frames);
        streamFrame += frames;
    };
    const bool playing = output->Stream(source, AudioBufferSize, running, clock_.get());
    // A stream that failed has nothing left to fade; its server may be gone.
    if (playing) {
        output->FadeOut();
    } else {
        if (clock_) clock_->LoseSound();
        OutputFailed(*output);
    }
    output->Close();
    KeepNoiseSeed(state.NoiseSeed);
}

BackgroundSoundThread::BackgroundSoundThread(const AppState& state, uint64_t run, WaveOutputFactory makeOutput)
    : SoundWorker(state, run, std::move(makeOutput)) {
    Start("sonavis-background");
}

void BackgroundSoundThread::Execute() {
    do {
        const int chosen = state_.Settings.BackSound;
        const auto sameCycle = [this, chosen] { return Running() && state_.Settings.BackSound == chosen; };
        std::unique_ptr<BackgroundSource> source;
        try {
            source = std::make_unique<BackgroundSource>(chosen, state_.Settings.BS_WAV_FileName.Get());
        } catch (const std::exception& error) {
            SetFailure(error.what(), WorkerFailure::BackgroundUnreadable); // the run goes on without background sound
            return;
        }
        // A server takes whole frames only: 3- or 6-channel 24-bit frames do not divide
        // BackBufferSize.
        const uint32_t buffer = source->WholeFramesBufferSize();
        const uint32_t bytes = BuffersPerWrite(source->Format(), buffer) * buffer;
        std::unique_ptr<WaveOutput> output = makeOutput_();
        bool playing =
            output->Open(state_.Settings.AudioDevice, source->Format(), "Sonavis: background", bytes, sameCycle);
        // The volume as heard beside the stimulation (core/MixLevels.h).
        std::atomic<uint8_t> volume{0};
        if (playing) {
            const SoundSource fill = [this, &source, &volume](uint8_t* data, uint32_t size) {
                volume.store(CurrentLevels(state_.Settings).backgroundVolume, std::memory_order_relaxed);
                source->Fill(data, volume, size);
            };
            playing = output->Stream(fill, bytes, sameCycle);
        }
        if (playing) {
            output->FadeOut();
        } else if (sameCycle()) {
            OutputFailed(*output);
            // Nothing to play on: sleep until another choice or the end of the run. A
            // change of choice is seen at the next change of the run or within a second.
            while (sameCycle())
                WaitForRunChange(std::chrono::steady_clock::now() + std::chrono::seconds(1),
                                 [&sameCycle] { return !sameCycle(); });
        }
        output->Close();
    } while (Running());
}

} // namespace sonavis
