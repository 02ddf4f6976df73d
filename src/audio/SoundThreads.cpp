#include "audio/SoundThreads.h"

#include <array>
#include <chrono>
#include <vector>

#include "audio/BackgroundSource.h"
#include "audio/synthesis/AudioEffects.h"
#include "core/Settings.h"

namespace sonavis {

SoundWorker::SoundWorker(uint64_t run, WaveOutputFactory makeOutput) : run_(run), makeOutput_(std::move(makeOutput)) {}

SoundWorker::~SoundWorker() {
    Join();
}

void SoundWorker::Start() {
    thread_ = std::thread([this] {
        Execute();
        finished_.store(true, std::memory_order_release);
    });
}

void SoundWorker::Join() {
    if (thread_.joinable()) thread_.join();
}

std::string SoundWorker::Failure() const {
    std::lock_guard lock(failureMutex_);
    return failure_;
}

void SoundWorker::SetFailure(std::string what) {
    std::lock_guard lock(failureMutex_);
    failure_ = std::move(what);
}

StimulationSoundThread::StimulationSoundThread(uint64_t run, WaveOutputFactory makeOutput)
    : SoundWorker(run, std::move(makeOutput)) {
    Start();
}

void StimulationSoundThread::Execute() {
    SynthState state;
    state.Format = PcmFormat{Settings.nChannels, Settings.nSamplesPerSec, Settings.BitsPerSample};
    std::unique_ptr<WaveOutput> output = makeOutput_();
    if (!state.Format.Playable() || BufferFrames(state.Format) * state.Format.BlockAlign() != AudioBufferSize) {
        SetFailure("cannot play " + std::to_string(state.Format.BitsPerSample) + "-bit sound with " +
                   std::to_string(state.Format.Channels) + " channels");
        return;
    }
    // No sound for this run when the device will not open; video and background go on.
    if (!output->Open(Settings.AudioDevice, state.Format, "Sonavis: stimulation", AudioBufferSize)) {
        SetFailure(output->LastError());
        return;
    }
    state.NoiseSeed = TakeNoiseSeed();
    ResetSampleClock(state, ProgramPosition);

    std::array<std::vector<uint8_t>, 2> buffers{std::vector<uint8_t>(AudioBufferSize),
                                                std::vector<uint8_t>(AudioBufferSize)};
    const auto running = [this] { return Running(); };
    RenderBuffer(state, buffers[0].data());
    output->Write(buffers[0].data(), AudioBufferSize);
    int current = 1;
    while (Running()) {
        RenderBuffer(state, buffers[current].data());
        output->Write(buffers[current].data(), AudioBufferSize);
        output->WaitUntilQueued(1, AudioBufferSize, running);
        current = 1 - current;
    }
    output->FadeOut();
    output->Close();
    KeepNoiseSeed(state.NoiseSeed);
}

BackgroundSoundThread::BackgroundSoundThread(uint64_t run, WaveOutputFactory makeOutput)
    : SoundWorker(run, std::move(makeOutput)) {
    Start();
}

void BackgroundSoundThread::Execute() {
    std::array<std::vector<uint8_t>, 2> buffers{std::vector<uint8_t>(BackBufferSize),
                                                std::vector<uint8_t>(BackBufferSize)};
    do {
        const int chosen = Settings.BackSound;
        const auto sameCycle = [this, chosen] { return Running() && Settings.BackSound == chosen; };
        std::unique_ptr<BackgroundSource> source;
        try {
            source = std::make_unique<BackgroundSource>(chosen, Settings.BS_WAV_FileName.Get());
        } catch (const std::exception& error) {
            SetFailure(error.what()); // the run goes on without background sound
            return;
        }
        std::unique_ptr<WaveOutput> output = makeOutput_();
        if (!output->Open(Settings.AudioDevice, source->Format(), "Sonavis: background", BackBufferSize)) {
            SetFailure(output->LastError());
            // Nothing to play on: wait for another choice or the end of the run.
            while (sameCycle())
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        source->Fill(buffers[0].data(), Settings.BackSoundVolume);
        output->Write(buffers[0].data(), BackBufferSize);
        int current = 1;
        while (sameCycle()) {
            source->Fill(buffers[current].data(), Settings.BackSoundVolume);
            output->Write(buffers[current].data(), BackBufferSize);
            output->WaitUntilQueued(1, BackBufferSize, sameCycle);
            current = 1 - current;
        }
        output->FadeOut();
        output->Close();
    } while (Running());
}

} // namespace sonavis
