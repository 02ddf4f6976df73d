#pragma once
// The effect clock of the video thread: it advances each frame by the average frame
// interval measured over the last stretch of at least 300 ms, carrying fractions of a
// millisecond, so the waves stay continuous whatever the frame rate does.
#include <cstdint>

namespace sonavis {

class EffectClock {
public:
    // `nowMs`: the run's elapsed time at this frame (low 32 bits). Gives EffectTime.
    uint32_t Tick(uint32_t nowMs);

private:
    bool started_ = false;
    uint32_t lastSync_ = 0;
    uint32_t frames_ = 1;
    double period_ = 2.0;
    double step_ = 2.0;
    uint32_t acc_ = 0;
};

} // namespace sonavis
