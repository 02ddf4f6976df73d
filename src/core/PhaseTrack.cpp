/*
 * Keeps the latest stretches of phase in a ring that one thread fills and another may query. Begin
 * resets it, Add appends, and CyclesAt finds the stretch covering a frame and evaluates it through
 * StretchCycles. One mutex guards all the state.
 */
#include "core/PhaseTrack.h"

#include <cmath>

namespace sonavis {

double StretchCycles(const PhaseStretch& stretch, double frame) {
    const double j = frame - static_cast<double>(stretch.begin);
    // With cycles 0.25, step 0.1 and bend 0.01, frame j = 3 gives 0.25 + 0.3 + 0.03 = 0.58.
    const double cycles = stretch.cycles + j * stretch.step + stretch.bend * (j * (j - 1) / 2);
    return cycles - std::floor(cycles);
}

void PhaseTrack::Begin(uint32_t sampleRate) {
    std::lock_guard lock(mutex_);
    sampleRate_ = sampleRate;
    count_ = 0;
}

void PhaseTrack::Add(const PhaseStretch& stretch) {
    std::lock_guard lock(mutex_);
    // Once the ring is full, this overwrites the oldest stretch.
    ring_[count_ % kCapacity] = stretch;
    ++count_;
}

uint32_t PhaseTrack::SampleRate() const {
    std::lock_guard lock(mutex_);
    return sampleRate_;
}

std::optional<double> PhaseTrack::CyclesAt(double frame) const {
    std::lock_guard lock(mutex_);
    const std::size_t kept = std::min(count_, kCapacity);
    // From the newest back: the frame heard lies near the newest stretches.
    for (std::size_t k = 0; k < kept; ++k) {
        const PhaseStretch& stretch = ring_[(count_ - 1 - k) % kCapacity];
        const auto begin = static_cast<double>(stretch.begin);
        if (frame < begin) continue;
        if (frame >= begin + stretch.length) return std::nullopt; // past what was rendered
        return StretchCycles(stretch, frame);
    }
    return std::nullopt;
}

} // namespace sonavis
