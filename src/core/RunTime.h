#pragma once
// The time of a run as the main window shows it: elapsed, remaining where the run has
// an end, and where a program stands.
#include <cstdint>
#include <string>

namespace sonavis {

struct AppState;

struct RunTime {
    bool running = false; // started or paused
    bool paused = false;
    int64_t elapsedMs = 0;
    int64_t remainingMs = -1;    // -1: the run has no end (no length, a repeating program)
    int64_t programMs = 0;       // the position in the program
    int64_t programLengthMs = 0; // 0 without a program
};

// The run time at which the current run ends on its own, whichever comes first (the
// run length, a program that does not repeat), as the run controller ends it; -1 when
// it has no end. Any thread.
int64_t RunEndMs(const AppState& state);

// "m:ss", or "h:mm:ss" from an hour on; whole seconds, rounded down, never negative.
std::string DurationText(int64_t ms);
// "3:05" or "3:05 / осталось 6:55" for the main window's time line.
std::string RunTimeText(const RunTime& time);

} // namespace sonavis
