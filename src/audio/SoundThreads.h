#pragma once
// The worker threads of a run that play sound. Each starts at once when made, plays
// while its own run goes on (RunGoesOn), and ends by itself; the object joins its thread
// when destroyed. Neither ever shows anything to the user: a failure only ends or
// silences its sound, and Failure() tells what it was (sonavis-cli prints it; the run
// controller tells the window's user).
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "audio/WaveOutput.h"
#include "core/AppState.h"
#include "core/RunWorker.h"
#include "core/SessionClock.h"
#include "core/Status.h"

namespace sonavis {

// Common life of a sound worker: the run it belongs to, its thread, its failure.
class SoundWorker : public RunWorker {
public:
    ~SoundWorker() override;
    SoundWorker(const SoundWorker&) = delete;
    SoundWorker& operator=(const SoundWorker&) = delete;

    bool Finished() const override { return finished_.load(std::memory_order_acquire); }
    WorkerFailure Trouble() const override;
    void Join();
    std::string Failure() const;

protected:
    // `state` outlives the worker: it reads the settings, the program and the run there.
    SoundWorker(const AppState& state, uint64_t run, WaveOutputFactory makeOutput);
    // Called by the derived constructor once it is fully built.
    void Start(const char* threadName);
    virtual void Execute() = 0;
    bool Running() const { return RunGoesOn(state_.Run, run_); }
    void SetFailure(std::string what, WorkerFailure::Kind kind);
    void OutputFailed(const WaveOutput& output);

    const AppState& state_;
    const uint64_t run_;
    const WaveOutputFactory makeOutput_;

private:
    std::thread thread_;
    std::atomic<bool> finished_{false};
    mutable std::mutex failureMutex_;
    WorkerFailure failure_;
};

// How many buffers of `bufferBytes` go out in one write of the background: about half a
// second of sound (at least one buffer), so that a session wakes the machine rarely.
uint32_t BuffersPerWrite(const PcmFormat& format, uint32_t bufferBytes);

// What the sound server is asked to take of the stimulation at a time: 70 ms in whole
// frames. With up to two of them queued, a change is heard within about 140 ms.
uint32_t StimulationRequestBytes(const PcmFormat& format);

// The stimulation sound, in the format of the settings as they are when the thread starts.
// On a sound server it is rendered as the server asks for it (StimulationRequestBytes,
// two queued), and `clock` (where given) learns what is heard when and the phase of
// every frame rendered; other outputs take 24576-byte buffers, two in flight.
class StimulationSoundThread final : public SoundWorker {
public:
    StimulationSoundThread(const AppState& state, uint64_t run, WaveOutputFactory makeOutput,
                           std::shared_ptr<SessionClock> clock = {});
    ~StimulationSoundThread() override { Join(); }

private:
    void Execute() override;
    const std::shared_ptr<SessionClock> clock_;
};

// The background sound: loops the chosen sound (Settings.BackSound) on a second stream
// in the sound's own format, scaled by BackSoundVolume, in whole frames, BuffersPerWrite
// buffers of up to 12288 bytes at a time, and reopens its stream when the choice
// changes.
class BackgroundSoundThread final : public SoundWorker {
public:
    BackgroundSoundThread(const AppState& state, uint64_t run, WaveOutputFactory makeOutput);
    ~BackgroundSoundThread() override { Join(); }

private:
    void Execute() override;
};

} // namespace sonavis
