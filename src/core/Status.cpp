#include "core/Status.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <vector>

namespace sonavis {

namespace {
constexpr double kMsPerDay = 86400000.0;

// The waits of run workers: one condition for the simple ones, listeners for the rest.
struct RunWaits {
    std::mutex mutex;
    std::condition_variable changed;
    uint64_t changes = 0;
    std::vector<const std::function<void()>*> listeners;
};

RunWaits& Waits() {
    static RunWaits waits; // built on first use: a run record may change before main()
    return waits;
}

constexpr int64_t kUnixEpochDays = 25569; // 1 January 1970 counted from 30 December 1899
} // namespace

void WakeRunWaits() {
    RunWaits& waits = Waits();
    std::lock_guard lock(waits.mutex);
    ++waits.changes;
    waits.changed.notify_all();
    for (const std::function<void()>* wake : waits.listeners)
        (*wake)();
}

bool WaitForRunChange(std::chrono::steady_clock::time_point deadline, const std::function<bool()>& done) {
    RunWaits& waits = Waits();
    std::unique_lock lock(waits.mutex);
    while (!done()) {
        const uint64_t seen = waits.changes;
        if (!waits.changed.wait_until(lock, deadline, [&] { return waits.changes != seen; })) return done();
    }
    return true;
}

uint64_t RunChangesSoFar() {
    RunWaits& waits = Waits();
    std::lock_guard lock(waits.mutex);
    return waits.changes;
}

bool WaitForRunChangeSince(uint64_t seen, std::chrono::steady_clock::time_point deadline) {
    RunWaits& waits = Waits();
    std::unique_lock lock(waits.mutex);
    return waits.changed.wait_until(lock, deadline, [&] { return waits.changes != seen; });
}

RunChangeListener::RunChangeListener(std::function<void()> wake) : wake_(std::move(wake)) {
    RunWaits& waits = Waits();
    std::lock_guard lock(waits.mutex);
    waits.listeners.push_back(&wake_);
}

RunChangeListener::~RunChangeListener() {
    RunWaits& waits = Waits();
    std::lock_guard lock(waits.mutex);
    std::erase(waits.listeners, &wake_);
}

const char* RunStatusName(RunState status) {
    switch (status) {
    case RunState::Stopped:
        return "stopped";
    case RunState::Starting:
        return "starting";
    case RunState::Started:
        return "started";
    case RunState::Stopping:
        return "stopping";
    case RunState::Paused:
        return "paused";
    }
    return "stopped";
}

double NowDateTime() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const int64_t utcMs = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count();
    const std::time_t seconds = static_cast<std::time_t>(utcMs / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    const int64_t localMs = utcMs + static_cast<int64_t>(local.tm_gmtoff) * 1000;
    // Whole days and the time of day apart, so the fraction is exact to the millisecond.
    const int64_t days = localMs / 86400000;
    const int64_t msOfDay = localMs % 86400000;
    return static_cast<double>(days + kUnixEpochDays) + static_cast<double>(msOfDay) / kMsPerDay;
}

int64_t ElapsedMs(double now, double runStart) {
    return static_cast<int64_t>(std::trunc(std::fabs(now - runStart) * kMsPerDay));
}

int64_t ElapsedMs(const RunRecord& record) {
    return ElapsedMs(NowDateTime(), record.RunStart.load());
}

double RunStartForPosition(double now, uint32_t positionMs) {
    const long double ms = static_cast<long double>(now) * 86400000.0L - positionMs;
    double runStart = static_cast<double>(ms / 86400000.0L);
    // The date-time holds about a microsecond: where its rounding would make the run
    // read one millisecond short, step to the neighbouring value just before.
    for (int step = 0; step < 16 && ElapsedMs(now, runStart) < positionMs; ++step)
        runStart = std::nextafter(runStart, -INFINITY);
    return runStart;
}

} // namespace sonavis
