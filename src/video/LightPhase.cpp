/*
 * Gives the light its phase, from the sound's track where that has the frame, else by summing the
 * frequency itself. Both paths store the time and phase reached, so either can carry on from the
 * other.
 */
#include "video/LightPhase.h"

#include <cmath>

#include "core/AppState.h"
#include "core/Settings.h"
#include "core/Status.h"
#include "programs/ProgramModel.h"

namespace sonavis {

double LightPhase::CyclesAt(const SessionClock& clock, double seconds, const Frequency& hertzAt) {
    const PhaseTrack& track = clock.Phases();
    if (const uint32_t rate = track.SampleRate(); rate != 0) {
        // The track counts frames from the run's start, not the program's.
        const double frame = (seconds - clock.StartSeconds()) * rate;
        if (const std::optional<double> cycles = track.CyclesAt(frame)) {
            started_ = true;
            lastSeconds_ = seconds;
            lastCycles_ = *cycles;
            return *cycles;
        }
    }
    if (!started_) { // the run's first frame has the phase 0, as the sound's
        started_ = true;
        lastSeconds_ = clock.StartSeconds();
        lastCycles_ = 0;
    }
    // The trapezoid rule: exact while the frequency is steady or moves in a straight line.
    const double cycles = lastCycles_ + (hertzAt(lastSeconds_) + hertzAt(seconds)) / 2 * (seconds - lastSeconds_);
    // From phase 0, going from 10 to 12 Hz over 0.5 s adds 11 x 0.5 = 5.5 cycles, kept as 0.5.
    lastSeconds_ = seconds;
    lastCycles_ = cycles - std::floor(cycles);
    return lastCycles_;
}

double StimulationHertzAt(const AppState& state, double seconds) {
    if (state.Run.ProgramInUse.load(std::memory_order_relaxed)) {
        // Holding the snapshot keeps its parameters alive during the lookup; without a frequency
        // parameter, the setting below applies.
        const std::shared_ptr<const ProgramSnapshot> program = state.Program.Snapshot();
        const int freq = FindParameter(program->Parameters, DefaultParameters()[kParamFreq].Name);
        if (freq >= 0) {
            const auto ms = static_cast<int64_t>(std::floor(seconds * 1000));
            return ParameterValueAt(program->Parameters[static_cast<std::size_t>(freq)], program->Header.Long, ms) /
                   100.0;
        }
    }
    return state.Settings.Freq.load(std::memory_order_relaxed) / 100.0;
}

} // namespace sonavis
