#include "video/EffectClock.h"

#include <cmath>

namespace sonavis {

uint32_t EffectClock::Tick(uint32_t nowMs) {
    // A run that starts at a program position has its elapsed time far from 0 at the
    // first frame; measuring from the first frame keeps the clock from leaping by the
    // whole position. A run from the start sees the same as measuring from 0.
    if (!started_) {
        started_ = true;
        lastSync_ = nowMs < 300 ? 0 : nowMs;
    }
    const uint32_t sinceSync = nowMs - lastSync_;
    if (sinceSync >= 300) {
        period_ = static_cast<double>(sinceSync) / frames_;
        step_ = period_;
        lastSync_ = nowMs;
        frames_ = 1;
    } else {
        step_ = period_ + (step_ - std::trunc(step_));
        ++frames_;
    }
    acc_ += static_cast<uint32_t>(std::trunc(step_));
    return acc_;
}

} // namespace sonavis
