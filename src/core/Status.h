#pragma once
// Whether a run goes on, whether a program drives it, where it stands and when it
// began, and the wake that tells a run's workers to look at them again.
#include <atomic>
#include <chrono>
#include <concepts>
#include <cstdint>
#include <functional>

namespace sonavis {

// Paused: the workers have ended; the run's time stands still until it resumes.
enum class RunState : uint8_t { Stopped, Starting, Started, Stopping, Paused };

// Wakes every wait of the run's workers (WaitForRunChange, and the listeners below) so
// they look again at whether their run goes on: workers sleep until something happens
// instead of polling, and still hear a stop at once. Any thread may call it.
void WakeRunWaits();

// Sleeps until `done` holds (asked at every wake), a run change wakes it and `done` then
// holds, or `deadline` passes. Gives `done()` as it last was.
bool WaitForRunChange(std::chrono::steady_clock::time_point deadline, const std::function<bool()>& done);

// How many wakes there have been; with the wait below, a worker that looked at its
// conditions after reading it sleeps until anything changes since (a window shown, an
// effect chosen), missing no wake in between. Gives whether one came before `deadline`.
uint64_t RunChangesSoFar();
bool WaitForRunChangeSince(uint64_t seen, std::chrono::steady_clock::time_point deadline);

// While it lives, `wake` is called (on the waking thread) by every WakeRunWaits: for a
// wait on a condition of its own, such as the sound server's answers.
class RunChangeListener {
public:
    explicit RunChangeListener(std::function<void()> wake);
    ~RunChangeListener();
    RunChangeListener(const RunChangeListener&) = delete;
    RunChangeListener& operator=(const RunChangeListener&) = delete;

private:
    std::function<void()> wake_;
};

// An atomic value of the run's status whose every change wakes the workers' waits.
template <typename T> class RunValue {
public:
    constexpr explicit RunValue(T initial) : value_(initial) {}
    T load(std::memory_order order = std::memory_order_seq_cst) const { return value_.load(order); }
    operator T() const { return load(); }
    void store(T value, std::memory_order order = std::memory_order_seq_cst) {
        value_.store(value, order);
        WakeRunWaits();
    }
    RunValue& operator=(T value) {
        store(value);
        return *this;
    }
    T operator++() requires std::integral<T> {
        const T value = ++value_;
        WakeRunWaits();
        return value;
    }

private:
    std::atomic<T> value_;
};

// "stopped", "starting", "started", "stopping".
const char* RunStatusName(RunState status);

// The run's shared values: the run controller writes them on the main thread (the
// windows and the program session only ask, by writing RunStatus or, while no run goes
// on, ProgramInUse and ProgramPosition); the workers of a run read them. The
// application owns one (AppState.h) and hands it by reference; every field is atomic.
struct RunRecord {
    RunValue<RunState> RunStatus{RunState::Stopped};
    // Which run is current: the controller counts it up before a run's workers start. A
    // worker keeps the number of its own run and ends as soon as it is no longer
    // current, so an old worker never plays beside a new run's, however quickly they
    // follow.
    RunValue<uint64_t> RunNumber{0};
    std::atomic<bool> ProgramInUse{false};
    std::atomic<uint32_t> ProgramPosition{0}; // ms
    // Local date-time in days since 30 December 1899, the fraction being the time of day.
    std::atomic<double> RunStart{0.0};
};

// True while `run` is current and "started".
inline bool RunGoesOn(const RunRecord& record, uint64_t run) {
    return record.RunStatus.load(std::memory_order_acquire) == RunState::Started &&
           record.RunNumber.load(std::memory_order_acquire) == run;
}

// The current local date-time in the form of RunStart, to the millisecond.
double NowDateTime();

// Whole milliseconds between `runStart` and `now`, cut towards zero, never negative.
int64_t ElapsedMs(double now, double runStart);
// The run time since the record's RunStart by the clock.
int64_t ElapsedMs(const RunRecord& record);

// The RunStart that makes ElapsedMs read `positionMs` at `now`.
double RunStartForPosition(double now, uint32_t positionMs);

} // namespace sonavis
