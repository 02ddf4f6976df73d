#include "video/EffectClock.h"

#include <cmath>

namespace sonavis {

uint32_t EffectClock::Tick(uint32_t nowMs) {
    // A run that starts at a program position has its elapsed time away from 0 at the
    // first frame; measured from 0, the first stretch would count the whole position as
    // frame time and the clock would race (at 250 ms, 75 ms of effect time a frame).
    // Measured from the first frame, a run from the start sees the same as from 0.
    if (!started_) {
        started_ = true;
        lastSync_ = nowMs;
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
