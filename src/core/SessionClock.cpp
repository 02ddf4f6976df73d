/*
 * Turns anchors, each a monotonic instant paired with a session time, into the session's time at
 * any instant. The constructor, Hear and LoseSound publish an anchor under a sequence lock;
 * SecondsAt reads it back and extrapolates. Publishing calls must not overlap, since the sequence
 * is raised by a separate load and store.
 */
#include "core/SessionClock.h"

namespace sonavis {
namespace {

int64_t Nanoseconds(SessionClock::Clock::time_point at) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch()).count();
}

} // namespace

SessionClock::SessionClock(uint32_t startPositionMs, Clock::time_point start)
    : startSeconds_(startPositionMs / 1000.0) {
    Publish(Anchor{Nanoseconds(start), startSeconds_, true});
}

void SessionClock::Hear(Clock::time_point at, double streamSeconds, bool moving) {
    Publish(Anchor{Nanoseconds(at), startSeconds_ + streamSeconds, moving});
    followsSound_.store(true, std::memory_order_release);
}

void SessionClock::LoseSound(Clock::time_point at) {
    if (!followsSound_.load(std::memory_order_acquire)) return;
    // Anchored at the time the old anchor gives for `at`, so nothing jumps: a session held at 12 s
    // starts moving from 12 s.
    Publish(Anchor{Nanoseconds(at), SecondsAt(at), true});
    followsSound_.store(false, std::memory_order_release);
}

double SessionClock::SecondsAt(Clock::time_point at) const {
    const Anchor anchor = Read();
    if (!anchor.moving) return anchor.seconds;
    return anchor.seconds + static_cast<double>(Nanoseconds(at) - anchor.atNs) * 1e-9;
}

void SessionClock::Publish(const Anchor& anchor) {
    constexpr auto relaxed = std::memory_order_relaxed;
    const uint32_t sequence = sequence_.load(relaxed);
    sequence_.store(sequence + 1, relaxed);
    // Keeps the odd sequence ahead of the field writes: a reader that sees a new field then finds
    // the sequence changed and reads again.
    std::atomic_thread_fence(std::memory_order_release);
    atNs_.store(anchor.atNs, relaxed);
    seconds_.store(anchor.seconds, relaxed);
    moving_.store(anchor.moving, relaxed);
    sequence_.store(sequence + 2, std::memory_order_release);
}

SessionClock::Anchor SessionClock::Read() const {
    constexpr auto relaxed = std::memory_order_relaxed;
    while (true) {
        const uint32_t before = sequence_.load(std::memory_order_acquire);
        Anchor anchor{atNs_.load(relaxed), seconds_.load(relaxed), moving_.load(relaxed)};
        std::atomic_thread_fence(std::memory_order_acquire);
        if ((before & 1) == 0 && sequence_.load(relaxed) == before) return anchor;
    }
}

} // namespace sonavis
