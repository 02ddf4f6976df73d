#pragma once
// Whether a run goes on, whether a program drives it, where it stands and when it
// began. The main thread writes these; the workers of a run only read them.
#include <atomic>
#include <cstdint>

namespace sonavis {

enum class RunState : uint8_t { Stopped, Starting, Started, Stopping };

// "stopped", "starting", "started", "stopping".
const char* RunStatusName(RunState status);

extern std::atomic<RunState> RunStatus;
extern std::atomic<bool> ProgramModified;
extern std::atomic<bool> ProgramInUse;
extern std::atomic<uint32_t> ProgramPosition; // ms
// Local date-time in days since 30 December 1899, the fraction being the time of day.
extern std::atomic<double> RunStart;

// Which run is current: the controller counts it up before a run's workers start. A
// worker keeps the number of its own run and ends as soon as it is no longer current,
// so an old worker never plays beside a new run's, however quickly they follow.
extern std::atomic<uint64_t> RunNumber;

// True while `run` is current and "started".
inline bool RunGoesOn(uint64_t run) {
    return RunStatus.load(std::memory_order_acquire) == RunState::Started &&
           RunNumber.load(std::memory_order_acquire) == run;
}

void ResetStatus();

// The current local date-time in the form of RunStart, to the millisecond.
double NowDateTime();

// Whole milliseconds between `runStart` and `now`, cut towards zero, never negative.
int64_t ElapsedMs(double now, double runStart);
// The run time since RunStart by the clock.
int64_t ElapsedMs();

// The RunStart that makes ElapsedMs read `positionMs` at `now`.
double RunStartForPosition(double now, uint32_t positionMs);

} // namespace sonavis
