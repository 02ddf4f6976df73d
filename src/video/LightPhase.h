#pragma once
// The light's phase: c_F, the running sum of the stimulation frequency that the sound's
// tones take theirs from, for the stimulation frame heard at a moment of the session.
// Where the sound's track holds no such frame (no sound stream, before its first frame,
// after it failed) the light sums the frequency itself over the session's time, on from
// where it last stood, by the same rule: at a steady frequency that is F x t, and a
// change of frequency changes the rate of the flicker without a jump.
#include <functional>

#include "core/SessionClock.h"

namespace sonavis {

struct AppState;

class LightPhase {
public:
    // The stimulation frequency in hertz at a session time (seconds into the program).
    using Frequency = std::function<double(double seconds)>;

    // c_F in cycles, reduced to [0, 1), at session time `seconds`.
    double CyclesAt(const SessionClock& clock, double seconds, const Frequency& hertzAt);

private:
    bool started_ = false;
    double lastSeconds_ = 0;
    double lastCycles_ = 0;
};

// The stimulation frequency of the run in hertz at a session time: the program's curve
// while a program drives the run, else the setting.
double StimulationHertzAt(const AppState& state, double seconds);

} // namespace sonavis
