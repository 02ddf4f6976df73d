#pragma once
// The session's time during a run: the stimulation sound as it is heard. The stimulation
// thread tells the clock, from the sound server's own timing (which counts the sink's
// latency), which moment of its stream reaches the listener at which moment of the
// monotonic clock; any thread reads the session's time at any monotonic instant,
// extrapolated from the latest such pair. Where no server stream tells it (no server,
// one lost mid-run, a file or null output), the clock runs with the monotonic clock:
// from the run's start, or on from the moment last heard, so it never jumps.
//
// Session time is seconds into the program: the position the run started from plus the
// time heard. One thread writes (the stimulation thread, or the loop of its stream);
// readers never wait for it.
#include <atomic>
#include <chrono>
#include <cstdint>

#include "core/PhaseTrack.h"

namespace sonavis {

class SessionClock {
public:
    using Clock = std::chrono::steady_clock;

    explicit SessionClock(uint32_t startPositionMs, Clock::time_point start = Clock::now());
    SessionClock(const SessionClock&) = delete;
    SessionClock& operator=(const SessionClock&) = delete;

    // The writer: at `at` the listener hears the stream `streamSeconds` after its first
    // frame. While `moving` is false the stream has not begun to play and the session
    // holds there.
    void Hear(Clock::time_point at, double streamSeconds, bool moving);
    // The stream no longer tells (it failed, or its server went away): from `at` on the
    // session goes on with the monotonic clock from where it stands.
    void LoseSound(Clock::time_point at = Clock::now());

    // Seconds into the program at `at`.
    double SecondsAt(Clock::time_point at) const;
    double StartSeconds() const { return startSeconds_; }
    // Whether a sound stream sets the time now.
    bool FollowsSound() const { return followsSound_.load(std::memory_order_acquire); }

    // The stimulation frequency's running sum over the stream's frames (the light's phase).
    PhaseTrack& Phases() { return phases_; }
    const PhaseTrack& Phases() const { return phases_; }

private:
    struct Anchor {
        int64_t atNs = 0;   // monotonic
        double seconds = 0; // session time there
        bool moving = true; // advancing with the monotonic clock from there
    };
    void Publish(const Anchor& anchor);
    Anchor Read() const;

    const double startSeconds_;
    // A sequence lock over the anchor: odd while it is being written. The fields are
    // atomics of their own, so a reader that races a write sees a torn anchor only to
    // throw it away.
    std::atomic<uint32_t> sequence_{0};
    std::atomic<int64_t> atNs_{0};
    std::atomic<double> seconds_{0};
    std::atomic<bool> moving_{true};
    std::atomic<bool> followsSound_{false};
    PhaseTrack phases_;
};

} // namespace sonavis
