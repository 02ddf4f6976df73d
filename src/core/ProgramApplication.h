#pragma once
// While a program drives a run, the settings follow its curves: on every control tick
// the run's position in the program is worked out and each of the twelve parameters'
// values at that moment is written into its settings field. Main thread only.
#include <cstdint>

namespace sonavis {

struct AppState;

// Which parameters were applied, so the window can refresh the controls showing them.
struct AppliedProgramStep {
    uint32_t position = 0; // ms into the program
    bool freq = false;
    bool audioEffect = false;
    bool videoEffect = false;
    bool backSound = false;
};

// Settings that the program leaves as they are: sonavis-cli's --effect, --background
// and --bg-volume beside --program are the user's choice over the program's curves.
struct KeptSettings {
    bool audioEffect = false;
    bool backSound = false;
    bool backSoundVolume = false;
};

// Sets ProgramPosition to `elapsedMs` modulo the program's length (0 for a program of
// length 0) and writes the parameters' values at `elapsedMs` into Settings, each held
// to its parameter's range, but those `kept`.
AppliedProgramStep ApplyProgramStep(AppState& state, int64_t elapsedMs, KeptSettings kept = {});

} // namespace sonavis
