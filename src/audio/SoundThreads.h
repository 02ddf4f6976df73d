#pragma once
// The worker threads of a run that play sound. Each starts at once when made, plays
// while its own run goes on (RunGoesOn), and ends by itself; the object joins its thread
// when destroyed. Neither ever shows anything to the user: a failure only ends or
// silences its sound, and Failure() tells what it was (for sonavis-cli).
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "audio/WaveOutput.h"
#include "core/RunWorker.h"
#include "core/Status.h"

namespace sonavis {

// Common life of a sound worker: the run it belongs to, its thread, its failure.
class SoundWorker : public RunWorker {
public:
    ~SoundWorker() override;
    SoundWorker(const SoundWorker&) = delete;
    SoundWorker& operator=(const SoundWorker&) = delete;

    bool Finished() const override { return finished_.load(std::memory_order_acquire); }
    void Join();
    std::string Failure() const;

protected:
    SoundWorker(uint64_t run, WaveOutputFactory makeOutput);
    // Called by the derived constructor once it is fully built.
    void Start();
    virtual void Execute() = 0;
    bool Running() const { return RunGoesOn(run_); }
    void SetFailure(std::string what);

    const uint64_t run_;
    const WaveOutputFactory makeOutput_;

private:
    std::thread thread_;
    std::atomic<bool> finished_{false};
    mutable std::mutex failureMutex_;
    std::string failure_;
};

// The stimulation sound: renders each 24576-byte buffer just before queueing it, two
// buffers in flight, in the format of Settings as they are when the thread starts.
class StimulationSoundThread final : public SoundWorker {
public:
    StimulationSoundThread(uint64_t run, WaveOutputFactory makeOutput);
    ~StimulationSoundThread() override { Join(); }

private:
    void Execute() override;
};

// The background sound: loops the chosen sound (Settings.BackSound) through 12288-byte
// buffers on a second stream in the sound's own format, scaled by BackSoundVolume, and
// reopens its stream when the choice changes.
class BackgroundSoundThread final : public SoundWorker {
public:
    BackgroundSoundThread(uint64_t run, WaveOutputFactory makeOutput);
    ~BackgroundSoundThread() override { Join(); }

private:
    void Execute() override;
};

} // namespace sonavis
